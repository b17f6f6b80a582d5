// The music in the window: a worker thread of its own owns the synthesizer
// and renders ahead into a ring of finished blocks; the mixer's music hook
// only copies what is there, or plays silence, so nothing the synthesizer
// does can hold the audio lock, the frame loop or the shutdown. The game's
// requests reach the worker through a mailbox it holds only to copy from,
// and take effect in the hook at once: every block carries the generation
// of the request it was rendered for, and the hook drops stale ones.
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/platform_internal.h"
#include "platform/synth.h"

namespace platform::detail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int BlockFrames = 256;
constexpr std::uint32_t RingBlocks = 32;  // 190 ms at 44.1 kHz
constexpr auto IdleWait = std::chrono::milliseconds(2);
// A worker that has not come round its loop for this long while a tune
// should play is stuck: its tune goes silent and the next gets a new worker.
constexpr auto StuckAfter = std::chrono::seconds(1);
constexpr int MaxFreshWorkers = 3;
// A longer gap between two looks means the frame loop stood still too (a
// minimised window, a suspended process): the worker is watched afresh.
constexpr auto LookGap = std::chrono::milliseconds(250);
constexpr auto ShutdownWait = std::chrono::milliseconds(500);

struct Block {
  std::uint32_t generation;
  std::int16_t samples[2 * BlockFrames];
};

// One worker and what it shares. Never freed while its worker may still run:
// one given up as stuck is left to itself, with all of this, for good.
struct Worker {
  // The ring: the worker writes blocks, the hook reads them.
  std::array<Block, RingBlocks> blocks;
  std::atomic<std::uint32_t> written{0}, read{0};
  int readFrames = 0;  // of the block at `read`, used by the hook so far; the hook's own
  std::atomic<std::uint32_t> wanted{0};  // the generation the hook plays

  // The mailbox: the latest request.
  std::mutex mailbox;
  std::uint32_t requestGeneration = 0;
  std::shared_ptr<const TuneBytes> request;

  std::atomic<bool> quit{false}, ready{false}, done{false};
  std::atomic<const char*> openError{nullptr};
  std::atomic<std::uint64_t> rounds{0};  // each turn of the worker's loop
  int rate = 44100, channels = 2;
  std::thread thread;
};

void Play(Worker* w) {
  TuneSynth synth;
  if (const char* why = synth.Open(w->rate)) w->openError.store(why);
  w->ready.store(true);
  std::uint32_t generation = 0;
  std::shared_ptr<const TuneBytes> tune;
  while (!w->quit.load()) {
    w->rounds.fetch_add(1);
    bool asked = false;
    {
      // Only the copy is made under the lock: the game's thread may wait for
      // it, never for the synthesizer.
      std::lock_guard<std::mutex> lock(w->mailbox);
      if (w->requestGeneration != generation) {
        generation = w->requestGeneration;
        tune = w->request;
        asked = true;
      }
    }
    if (asked) {
      if (tune)
        synth.Start(tune->data(), tune->size());
      else
        synth.Stop();
    }
    const std::uint32_t at = w->written.load(std::memory_order_relaxed);
    if (!synth.Playing() || at - w->read.load(std::memory_order_acquire) >= RingBlocks) {
      std::this_thread::sleep_for(IdleWait);
      continue;
    }
    Block& block = w->blocks[at % RingBlocks];
    synth.Render(block.samples, BlockFrames);
    block.generation = generation;
    w->written.store(at + 1, std::memory_order_release);
  }
}

void Work(Worker* w) {
  Play(w);  // the synthesizer is gone when it returns
  w->done.store(true);
}

// The mixer's music hook, on the audio thread, with the worker it reads.
// Mix_HookMusic changes it under the audio lock, so no worker goes mid-call.
void MixMusic(void* worker, Uint8* stream, int length) {
  auto* w = static_cast<Worker*>(worker);
  const int channels = w->channels;
  const int frames = length / static_cast<int>(sizeof(std::int16_t)) / channels;
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::uint32_t wanted = w->wanted.load(std::memory_order_acquire);
  std::uint32_t read = w->read.load(std::memory_order_relaxed);
  const std::uint32_t written = w->written.load(std::memory_order_acquire);
  int filled = 0;
  while (filled < frames && read != written) {
    const Block& block = w->blocks[read % RingBlocks];
    if (block.generation != wanted) {  // rendered for an earlier request
      ++read;
      w->readFrames = 0;
      continue;
    }
    const int n = std::min(frames - filled, BlockFrames - w->readFrames);
    const std::int16_t* in = block.samples + 2 * w->readFrames;
    std::int16_t* to = out + filled * channels;
    if (channels == 2) {
      std::memcpy(to, in, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(n));
    } else {
      for (int i = 0; i < n; ++i, to += channels) {
        if (channels == 1) {
          to[0] = static_cast<std::int16_t>((in[2 * i] + in[2 * i + 1]) / 2);
        } else {
          to[0] = in[2 * i];
          to[1] = in[2 * i + 1];
        }
      }
    }
    filled += n;
    w->readFrames += n;
    if (w->readFrames == BlockFrames) {
      ++read;
      w->readFrames = 0;
    }
  }
  w->read.store(read, std::memory_order_release);
}

// The main thread's own.
Worker* current = nullptr;
struct Watch {
  std::uint64_t rounds = 0;
  Clock::time_point since{};  // when the worker last came round
  Clock::time_point lastLook{};
  std::uint32_t generation = 0;
  bool playing = false;  // a tune is asked for
  char tune[120] = "";
  bool told = false;  // the worker's failure to open is told for this tune
  int fresh = 0;      // workers started after one got stuck
  int rate = 44100, channels = 2;
} watch;

bool StartWorker() {
  auto* w = new Worker;
  w->rate = watch.rate;
  w->channels = watch.channels;
  try {
    w->thread = std::thread(Work, w);
  } catch (...) {
    delete w;
    return false;
  }
  watch.rounds = 0;
  watch.since = Clock::now();
  current = w;
  Mix_HookMusic(MixMusic, w);
  return true;
}

// Leaves a stuck worker to itself: the hook stops reading it at once.
void AbandonWorker(Worker* w) {
  Mix_HookMusic(nullptr, nullptr);
  current = nullptr;
  w->quit.store(true);
  w->thread.detach();
}

void Post(Worker* w, std::shared_ptr<const TuneBytes> tune) {
  const std::uint32_t generation = ++watch.generation;
  w->wanted.store(generation, std::memory_order_release);
  std::lock_guard<std::mutex> lock(w->mailbox);
  w->requestGeneration = generation;
  w->request = std::move(tune);
}

}  // namespace

void OpenMusicPlayer() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1) return;
  watch = Watch{};
  watch.rate = rate;
  watch.channels = channels;
  StartWorker();
}

void PlayerStart(std::shared_ptr<const TuneBytes> tune, const char* file) {
  watch.playing = true;
  watch.told = false;
  std::strncpy(watch.tune, file, sizeof watch.tune - 1);
  watch.since = Clock::now();
  if (Worker* w = current) Post(w, std::move(tune));
}

void PlayerHalt() {
  watch.playing = false;
  if (Worker* w = current) Post(w, nullptr);
}

const char* PlayerTrouble(const char*& file) {
  Worker* w = current;
  if (!w || !watch.playing) return nullptr;
  if (!w->ready.load()) {
    watch.since = Clock::now();  // the SoundFont loads: not stuck
    return nullptr;
  }
  if (const char* why = w->openError.load()) {
    if (watch.told) return nullptr;
    watch.told = true;
    file = watch.tune;
    return why;
  }
  const std::uint64_t rounds = w->rounds.load();
  const Clock::time_point now = Clock::now();
  const bool gap = now - watch.lastLook > LookGap;
  watch.lastLook = now;
  if (rounds != watch.rounds || gap) {
    watch.rounds = rounds;
    watch.since = now;
    return nullptr;
  }
  if (now - watch.since < StuckAfter) return nullptr;
  AbandonWorker(w);
  watch.playing = false;
  file = watch.tune;
  if (watch.fresh < MaxFreshWorkers && StartWorker()) ++watch.fresh;
  return "the synthesizer stopped responding";
}

void ClosePlayer() {
  Worker* w = current;
  FlushSynthLog(true);
  if (!w) return;
  Mix_HookMusic(nullptr, nullptr);
  current = nullptr;
  w->quit.store(true);
  const Clock::time_point until = Clock::now() + ShutdownWait;
  while (!w->done.load() && Clock::now() < until) std::this_thread::sleep_for(IdleWait);
  if (w->done.load()) {
    w->thread.join();
    delete w;
  } else {
    w->thread.detach();  // stuck: left to itself, and the program ends without it
  }
  FlushSynthLog(true);
}

}  // namespace platform::detail
