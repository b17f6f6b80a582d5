// One looping music track. Every tune is read and checked once, before the
// synthesizer sees it, and the verdict kept; in the window the music player
// (music_player.cpp) plays it on a thread of its own, from a copy of its
// bytes that stays for the tune and a few others.
#include <unistd.h>

#include <array>
#include <memory>
#include <string_view>

#include "platform/decoders.h"
#include "platform/file_read.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/synth.h"

using namespace platform::detail;

namespace {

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

// The bytes of the tunes played last, each shared with the player while it
// plays it: the tune playing and a few others, not every tune ever played.
struct Kept {
  char file[120] = "";
  std::shared_ptr<const TuneBytes> bytes;
  std::uint64_t used = 0;
};
std::array<Kept, 8> kept;
std::uint64_t uses = 0;

std::shared_ptr<const TuneBytes> FindKept(std::string_view file) {
  for (Kept& k : kept)
    if (k.bytes && file == k.file) {
      k.used = ++uses;
      return k.bytes;
    }
  return nullptr;
}

// Keeps a copy of the checked bytes in place of the tune played longest ago.
std::shared_ptr<const TuneBytes> Keep(std::string_view file, std::size_t size) {
  auto bytes = std::make_shared<const TuneBytes>(checkedBytes, checkedBytes + size);
  if (file.size() >= sizeof kept[0].file) return bytes;
  Kept* oldest = &kept[0];
  for (Kept& k : kept)
    if (k.used < oldest->used) oldest = &k;
  file.copy(oldest->file, file.size());
  oldest->file[file.size()] = '\0';
  oldest->bytes = bytes;
  oldest->used = ++uses;
  return bytes;
}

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

// Reads and checks a tune; a tune that fails is reported and stays silent
// from then on. With a player to play it, the bytes that passed are kept.
std::shared_ptr<const TuneBytes> ReadAndCheck(const char* file, bool& ok) {
  std::size_t size = 0;
  std::string error;
  ok = ReadWholeFileInto(file, checkedBytes, size, error, TuneFile) &&
       platform::CheckMidi(checkedBytes, size, error);
  if (!ok) Report(CannotPlay, file, error.c_str());
  Remember(file, ok);
  return ok && S().mixerOpen ? Keep(file, size) : nullptr;
}

int PlayTune(const char* file) {
  if (const char* error = Unreadable(file)) {
    Report(CannotPlay, file, error);
    return -1;
  }
  const Verdict* verdict = FindVerdict(file);
  if (verdict && !verdict->playable) return -1;
  std::shared_ptr<const TuneBytes> bytes;
  if (verdict && S().mixerOpen) bytes = FindKept(file);
  bool ok = true;
  // Met for the first time, or played long enough ago that its bytes went.
  if (!verdict || (S().mixerOpen && !bytes)) bytes = ReadAndCheck(file, ok);
  if (!ok) return -1;
  if (S().mixerOpen) PlayerStart(std::move(bytes), file);
  return 0;
}

}  // namespace

namespace platform::detail {

void PollMusic() {
  const char* file = nullptr;
  if (const char* why = PlayerTrouble(file)) {
    Report(CannotPlay, file, why);
    Remember(file, false);
  }
  FlushSynthLog(false);
}

void CloseMusic() {
  ClosePlayer();
  for (Kept& k : kept) k = Kept{};
  uses = 0;
  verdictCount = 0;
}

}  // namespace platform::detail

int StartMusicFile(const char* file, int mode) {
  int result = -1;
  if (!Dead() && file) {
    if (S().mixerOpen) PlayerHalt();
    result = PlayTune(file);
  }
  if (Logging()) Log("StartMusicFile", result, {T("file", file ? file : ""), I("mode", mode)});
  return result;
}

int HaltMusic() {
  int result = Dead() ? -1 : 0;
  if (result == 0 && S().mixerOpen) PlayerHalt();
  if (Logging()) Log("HaltMusic", result, {});
  return result;
}
