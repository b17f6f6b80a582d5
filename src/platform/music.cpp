// One looping music track. Loaded tunes are kept: loading a MIDI reads the
// whole SoundFont, far longer than a frame, so each tune is loaded only once.
#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <map>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace {

std::map<std::string, Mix_Music*>& Tunes() {
  static std::map<std::string, Mix_Music*> tunes;
  return tunes;
}

bool Readable(const char* file) {
  std::FILE* f = std::fopen(file, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int PlayTune(const char* file) {
  if (!Readable(file)) {
    std::fprintf(stderr, "sorvanne: cannot play music \"%s\": cannot open the file\n", file);
    return -1;
  }
  if (!S().mixerOpen) return 0;
  auto& tunes = Tunes();
  auto it = tunes.find(file);
  if (it == tunes.end()) {
    Mix_Music* music = Mix_LoadMUS(file);
    if (!music) {
      std::fprintf(stderr, "sorvanne: cannot play music \"%s\": %s\n", file, Mix_GetError());
      return -1;
    }
    it = tunes.emplace(file, music).first;
  }
  return Mix_PlayMusic(it->second, -1) == 0 ? 0 : -1;
}

}  // namespace

namespace platform::detail {
void CloseMusic() {
  if (S().mixerOpen) Mix_HaltMusic();
  for (auto& [file, music] : Tunes()) Mix_FreeMusic(music);
  Tunes().clear();
}
}  // namespace platform::detail

int StartMusicFile(const char* file, int mode) {
  int result = -1;
  if (!Dead() && file) {
    if (S().mixerOpen) Mix_HaltMusic();
    result = PlayTune(file);
  }
  if (Logging()) Log("StartMusicFile", result, {T("file", file ? file : ""), I("mode", mode)});
  return result;
}

int HaltMusic() {
  int result = Dead() ? -1 : 0;
  if (result == 0 && S().mixerOpen) Mix_HaltMusic();
  if (Logging()) Log("HaltMusic", result, {});
  return result;
}
