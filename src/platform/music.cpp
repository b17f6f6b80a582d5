// One looping music track. Loading a MIDI reads the whole SoundFont, about
// 100 ms here, several frames: so loaded tunes are kept, and a tune that is
// not loaded yet loads on a thread of its own and starts once it is in,
// while the frames go on (the boss warning's end starts a tune mid-play).
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <map>
#include <mutex>

#include "platform/file_read.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace {

struct Loaded {
  Mix_Music* music;
  std::string error;
};

std::map<std::string, Mix_Music*> tunes;
std::map<std::string, std::future<Loaded>> loading;
std::string startWhenLoaded;  // the tune last asked for, while it loads

// Why the tune cannot be read, or null: as ReadWholeFile would tell, without
// the buffer it allocates.
const char* Unreadable(const char* file) {
  std::uint64_t size = 0;
  const char* error = nullptr;
  const int fd = OpenGameFile(file, size, error);
  if (fd >= 0) close(fd);
  return error;
}

Loaded Load(const std::string& file) {
  // One load at a time: the synthesizer's first start is not thread-safe.
  static std::mutex oneAtATime;
  std::lock_guard<std::mutex> lock(oneAtATime);
  Mix_Music* music = Mix_LoadMUS(file.c_str());
  return {music, music ? "" : Mix_GetError()};
}

int PlayTune(const char* file) {
  if (const char* error = Unreadable(file)) {
    std::fprintf(stderr, "sorvanne: cannot play music \"%s\": %s\n", file, error);
    return -1;
  }
  if (!S().mixerOpen) return 0;
  auto it = tunes.find(file);
  if (it != tunes.end()) return Mix_PlayMusic(it->second, -1) == 0 ? 0 : -1;
  if (!loading.count(file)) loading[file] = std::async(std::launch::async, Load, std::string(file));
  startWhenLoaded = file;
  return 0;
}

}  // namespace

namespace platform::detail {

void PollMusic() {
  for (auto it = loading.begin(); it != loading.end();) {
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    Loaded loaded = it->second.get();
    if (!loaded.music) {
      std::fprintf(stderr, "sorvanne: cannot play music \"%s\": %s\n", it->first.c_str(),
                   loaded.error.c_str());
    } else {
      tunes[it->first] = loaded.music;
      if (startWhenLoaded == it->first) Mix_PlayMusic(loaded.music, -1);
    }
    if (startWhenLoaded == it->first) startWhenLoaded.clear();
    it = loading.erase(it);
  }
}

void CloseMusic() {
  if (S().mixerOpen) Mix_HaltMusic();
  for (auto& [file, load] : loading)
    if (Mix_Music* music = load.get().music) Mix_FreeMusic(music);
  loading.clear();
  startWhenLoaded.clear();
  for (auto& [file, music] : tunes) Mix_FreeMusic(music);
  tunes.clear();
}

}  // namespace platform::detail

int StartMusicFile(const char* file, int mode) {
  int result = -1;
  if (!Dead() && file) {
    if (S().mixerOpen) Mix_HaltMusic();
    startWhenLoaded.clear();
    result = PlayTune(file);
  }
  if (Logging()) Log("StartMusicFile", result, {T("file", file ? file : ""), I("mode", mode)});
  return result;
}

int HaltMusic() {
  int result = Dead() ? -1 : 0;
  if (result == 0 && S().mixerOpen) Mix_HaltMusic();
  if (result == 0) startWhenLoaded.clear();
  if (Logging()) Log("HaltMusic", result, {});
  return result;
}
