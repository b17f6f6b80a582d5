// Sound handles: each keeps its copies on mixer channels of its own, played in turn.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <new>

#include "platform/decoders.h"
#include "platform/file_read.h"
#include "platform/out_of_memory.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform;
using namespace platform::detail;

namespace {

// Loads waves into a table and plays each through several copies, so that one sound can overlap
// itself. A handle is the table index plus one, and it holds until the table is cleared. Loading
// reserves a run of mixer channels, one per copy, and starting a sound takes the copies in turn.
// Where the mixer or the chunk is lacking, the copies are timed by the clock instead, so the calls
// answer alike.
constexpr int MaxCopies = 16;

std::string FileOf(const Sound* sound) { return sound ? sound->file : std::string(); }

// Without a mixer (headless, or no audio device) a copy plays for the
// wave's duration on the platform clock.
bool CopyPlaying(const Sound& sound, int copy) {
  const SoundCopy& c = sound.copies[static_cast<std::size_t>(copy)];
  if (!c.playing) return false;
  if (S().mixerOpen && sound.chunk) return Mix_Playing(sound.firstChannel + copy) != 0;
  // The difference is cut to 32 bits, so it stays right when the clock wraps: from 0xFFFFFF00 to
  // 0x100 is 512 ms. With 22050 frames at 44100 a second, a copy plays through 499 ms and has
  // ended at 500.
  auto elapsed = static_cast<std::int32_t>(SoundClockMs() - c.startMs);
  return elapsed >= 0 && std::int64_t(elapsed) * sound.rate < sound.frames * 1000;
}

void StopCopy(Sound& sound, int copy) {
  SoundCopy& c = sound.copies[static_cast<std::size_t>(copy)];
  if (c.playing && S().mixerOpen && sound.chunk) Mix_HaltChannel(sound.firstChannel + copy);
  c.playing = false;
}

}  // namespace

namespace platform::detail {

// The pointer goes into a vector that a later load may move, so use it at once and keep the handle
// instead.
Sound* FindSound(int handle) {
  State& s = S();
  if (s.down || handle < 1 || handle > static_cast<int>(s.sounds.size())) return nullptr;
  return &s.sounds[static_cast<std::size_t>(handle - 1)];
}

// Must run while the mixer is still open, as CloseWindow does. Channels are halted before their
// chunk is freed, and the channel numbering starts again from 0.
void CloseSounds() {
  State& s = S();
  for (Sound& sound : s.sounds) {
    if (sound.chunk) {
      if (s.mixerOpen)
        for (int i = 0; i < static_cast<int>(sound.copies.size()); ++i)
          Mix_HaltChannel(sound.firstChannel + i);
      Mix_FreeChunk(sound.chunk);
      sound.chunk = nullptr;
    }
  }
  s.sounds.clear();
  s.channelsUsed = 0;
}

}  // namespace platform::detail

namespace {

// The file's wave added to the table; its handle, or -1 with the reason.
int AddSound(const char* path, int copies, std::string& error) {
  State& s = S();
  std::vector<std::uint8_t> data;
  Wave wave;
  if (!ReadWholeFile(path, data, error) || !DecodeWav(data.data(), data.size(), wave, error))
    return -1;
  Sound sound;
  sound.file = path;
  sound.rate = wave.rate;
  // Samples are counted in bytes here: 88200 bytes of 16-bit stereo, at 4 bytes a frame, give
  // 22050 frames.
  sound.frames = static_cast<std::int64_t>(wave.samples.size() / (wave.channels * wave.bits / 8));
  // At least one copy, even when 0 or less is asked for: StartSound divides by this count.
  sound.copies.resize(static_cast<std::size_t>(std::clamp(copies, 1, MaxCopies)));
  // Channel runs lie end to end: after a first sound with 4 copies on channels 0 to 3, the next
  // begins at 4.
  sound.firstChannel = s.channelsUsed;
  // In the table before the mixer hears of it: nothing after this throws.
  s.sounds.push_back(std::move(sound));
  Sound& added = s.sounds.back();
  s.channelsUsed += static_cast<int>(added.copies.size());
  if (s.mixerOpen) {
    Mix_AllocateChannels(s.channelsUsed);
    // The mixer decodes into a chunk of its own, so data may go when this returns; the final 1 has
    // it close the reader. If this fails the sound keeps its handle and runs on the clock.
    added.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    if (!added.chunk) Report("cannot play sound", path, Mix_GetError());
  }
  return static_cast<int>(s.sounds.size());
}

}  // namespace

int LoadSoundFile(const char* path, int copies, int unused) {
  int result = -1;
  if (!S().down) {
    std::string error;
    const char* reason = nullptr;
    // Memory that runs out anywhere in the load is this file's failure alone.
    try {
      result = AddSound(path, copies, error);
      reason = error.c_str();
    } catch (const std::bad_alloc&) {
      result = -1;
      reason = OutOfMemory;
    }
    if (result < 0) Report("cannot load sound", path ? path : "", reason);
  }
  if (Logging())
    Log("LoadSoundFile", result,
        {T("path", path ? path : ""), I("copies", copies), I("unused", unused),
         T("file", result >= 0 ? path : "")});
  return result;
}

int StartSound(int handle, int mode, int restart) {
  Sound* sound = FindSound(handle);
  if (sound) {
    // Copies go round in order: with 3 of them the fourth start takes copy 0 again, cutting it off
    // if it still plays.
    int copy = sound->next;
    sound->next = (copy + 1) % static_cast<int>(sound->copies.size());
    StopCopy(*sound, copy);
    SoundCopy& c = sound->copies[static_cast<std::size_t>(copy)];
    c.playing = true;
    c.startMs = SoundClockMs();
    if (S().mixerOpen && sound->chunk) Mix_PlayChannel(sound->firstChannel + copy, sound->chunk, 0);
  }
  int result = sound ? 0 : -1;
  if (Logging())
    Log("StartSound", result,
        {I("handle", handle), I("mode", mode), I("restart", restart), T("file", FileOf(sound))});
  return result;
}

int HaltSound(int handle) {
  Sound* sound = FindSound(handle);
  if (sound)
    for (int i = 0; i < static_cast<int>(sound->copies.size()); ++i) StopCopy(*sound, i);
  int result = sound ? 0 : -1;
  if (Logging()) Log("HaltSound", result, {I("handle", handle), T("file", FileOf(sound))});
  return result;
}

int IsSoundPlaying(int handle) {
  Sound* sound = FindSound(handle);
  int result = 0;
  if (sound)
    for (int i = 0; i < static_cast<int>(sound->copies.size()) && !result; ++i)
      result = CopyPlaying(*sound, i) ? 1 : 0;
  if (Logging()) Log("IsSoundPlaying", result, {I("handle", handle), T("file", FileOf(sound))});
  return result;
}

namespace platform {
int LiveSoundCount() { return static_cast<int>(S().sounds.size()); }
std::string SoundFile(int handle) {
  Sound* sound = FindSound(handle);
  return sound ? sound->file : std::string();
}
}  // namespace platform
