// libFuzzer target: every input the tune check passes is played by the
// game's own synthesizer for three seconds of music, as fast as it goes, with
// no audio device. Fails when the render takes longer than the music would
// play in half the time, or when the synthesizer's log writes more lines
// than its budget allows; the fuzzer's own limits catch memory.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/decoders.h"
#include "platform/synth.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::detail::TuneSynth;

constexpr int Rate = 44100;
constexpr int MusicSeconds = 3;
constexpr int BlockFrames = 256;
constexpr auto TimeLimit = std::chrono::milliseconds(1500);
constexpr int LinesPerSecond = 5;  // the budget of the synthesizer's log

TuneSynth* synth = nullptr;

[[noreturn]] void Fail(const char* what, double figure) {
  std::fprintf(stderr, "fuzz_synth: %s (%.0f)\n", what, figure);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  synth = new TuneSynth;  // kept for the whole run: the SoundFont loads once
  if (const char* why = synth->Open(Rate)) {
    std::fprintf(stderr, "fuzz_synth: %s\n", why);
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (!platform::CheckMidi(data, size, error)) return 0;
  static std::int16_t block[2 * BlockFrames];
  const long linesBefore = platform::detail::SynthLogLinesWritten();
  const Clock::time_point start = Clock::now();
  synth->Start(data, size);
  for (int frames = 0; frames < MusicSeconds * Rate; frames += BlockFrames)
    synth->Render(block, BlockFrames);
  synth->Stop();
  const auto took = Clock::now() - start;
  const double ms = std::chrono::duration<double, std::milli>(took).count();
  if (took > TimeLimit) Fail("the render took too long, in ms", ms);
  // The budget's seconds this input touched, each with its line of those left out.
  const long allowed = (LinesPerSecond + 1) * (static_cast<long>(ms / 1000) + 2);
  const long lines = platform::detail::SynthLogLinesWritten() - linesBefore;
  if (lines > allowed) Fail("the synthesizer's log wrote more lines than its budget", lines);
  return 0;
}
