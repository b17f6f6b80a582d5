// One looping music track. Every tune is read and checked once, before the
// mixer sees it: the synthesizer loops for good on a tune it cannot play,
// holding the audio lock, and the game would freeze. Loading a MIDI reads the
// whole SoundFont, about 100 ms here, several frames: so loaded tunes are
// kept, and a tune that is not loaded yet loads on a thread of its own and
// starts once it is in, while the frames go on (the boss warning's end starts
// a tune mid-play).
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <array>
#include <future>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/decoders.h"
#include "platform/file_read.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace {

struct Loaded {
  Mix_Music* music = nullptr;
  std::string error;
  std::vector<std::uint8_t> bytes;  // the checked file, which the music may read as it plays
};

// Found by the name the game passes, without a string made for it.
template <typename T>
using ByName = std::map<std::string, T, std::less<>>;

// The verdict on every tune checked so far, in a table of fixed size: a tune
// first started in the middle of play is checked without allocating.
struct Verdict {
  char file[120];
  bool playable;
};
std::array<Verdict, 32> verdicts;
std::size_t verdictCount = 0;

Verdict* FindVerdict(std::string_view file) {
  for (std::size_t i = 0; i < verdictCount; ++i)
    if (file == verdicts[i].file) return &verdicts[i];
  return nullptr;
}

// A name too long for the table is checked again at each start.
void Remember(std::string_view file, bool playable) {
  if (Verdict* known = FindVerdict(file)) {
    known->playable = playable;
    return;
  }
  if (verdictCount == verdicts.size() || file.size() >= sizeof verdicts[0].file) return;
  Verdict& v = verdicts[verdictCount++];
  file.copy(v.file, file.size());
  v.file[file.size()] = '\0';
  v.playable = playable;
}

constexpr SizeLimit TuneFile{platform::MaxTuneBytes, platform::TuneTooLarge};

// The bytes of the tune being checked; untouched pages cost no memory.
std::uint8_t checkedBytes[platform::MaxTuneBytes];

ByName<Loaded> tunes;
ByName<std::future<Loaded>> loading;
std::string startWhenLoaded;  // the tune last asked for, while it loads

constexpr const char* CannotPlay = "cannot play music";

// Why the tune cannot be read, or null: as ReadWholeFile would tell, without
// the buffer it allocates.
const char* Unreadable(const char* file) {
  std::uint64_t size = 0;
  const char* error = nullptr;
  const int fd = OpenGameFile(file, size, error, TuneFile);
  if (fd >= 0) close(fd);
  return error;
}

Loaded Load(std::vector<std::uint8_t> bytes) {
  // One load at a time: the synthesizer's first start is not thread-safe.
  static std::mutex oneAtATime;
  std::lock_guard<std::mutex> lock(oneAtATime);
  Loaded loaded{nullptr, "", std::move(bytes)};
  const int size = static_cast<int>(loaded.bytes.size());
  SDL_RWops* source = SDL_RWFromConstMem(loaded.bytes.data(), size);
  loaded.music = source ? Mix_LoadMUSType_RW(source, MUS_MID, SDL_TRUE) : nullptr;
  if (!loaded.music) loaded.error = Mix_GetError();
  return loaded;
}

// Reads and checks a tune met for the first time; a tune that fails is
// reported now and stays silent from then on. One that passes starts
// loading when there is a mixer to play it.
bool CheckFirstTime(const char* file) {
  std::size_t size = 0;
  std::string error;
  const bool ok = ReadWholeFileInto(file, checkedBytes, size, error, TuneFile) &&
                  platform::CheckMidi(checkedBytes, size, error);
  if (!ok) Report(CannotPlay, file, error.c_str());
  Remember(file, ok);
  if (ok && S().mixerOpen)
    loading.emplace(file, std::async(std::launch::async, Load,
                                     std::vector<std::uint8_t>(checkedBytes, checkedBytes + size)));
  return ok;
}

int PlayTune(const char* file) {
  if (const char* error = Unreadable(file)) {
    Report(CannotPlay, file, error);
    return -1;
  }
  const Verdict* verdict = FindVerdict(file);
  if (verdict ? !verdict->playable : !CheckFirstTime(file)) return -1;
  if (!S().mixerOpen) return 0;
  auto it = tunes.find(std::string_view(file));
  if (it != tunes.end()) return Mix_PlayMusic(it->second.music, -1) == 0 ? 0 : -1;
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
      Report(CannotPlay, it->first.c_str(), loaded.error.c_str());
      Remember(it->first, false);
    } else {
      if (startWhenLoaded == it->first) Mix_PlayMusic(loaded.music, -1);
      tunes.emplace(it->first, std::move(loaded));
    }
    if (startWhenLoaded == it->first) startWhenLoaded.clear();
    it = loading.erase(it);
  }
}

void CloseMusic() {
  if (S().mixerOpen) Mix_HaltMusic();
  for (auto& [file, load] : loading) {
    Loaded loaded = load.get();  // its bytes outlive the music
    if (loaded.music) Mix_FreeMusic(loaded.music);
  }
  loading.clear();
  startWhenLoaded.clear();
  for (auto& [file, tune] : tunes) Mix_FreeMusic(tune.music);
  tunes.clear();
  verdictCount = 0;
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
