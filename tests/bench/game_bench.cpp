// A whole game through the real frame loop, headless: the title, the three
// stages and the all-clear, with Enter and Z held as the sim's whole-game
// run does. Timed as one piece, and every pass's heap allocations counted by
// the scene it ran in.
// Not a test: it times and counts, it asserts nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

namespace {

constexpr int FirstKeyPass = 330;  // the title menu is up
constexpr int GamePasses = 20200;  // the all-clear comes at about 20,050

void BM_WholeGame(benchmark::State& state) {
  bench::EnterGameFolder();
  // Per pass: the scene it ran in and the allocations it made.
  std::vector<int> scenes(GamePasses + 2, -1);
  std::vector<long long> allocations(GamePasses + 2, 0);
  long long before = 0;
  double ms = 0;
  for (auto _ : state) {
    platform::HeadlessConfig config;
    config.logCalls = false;
    config.closeAfterPasses = GamePasses;
    // Read at the start of each pass, before its scene runs.
    config.keys = [&](int pass, std::uint8_t* keys) {
      scenes[pass] = scene;
      before = bench::AllocationCount();
      if (pass >= FirstKeyPass) keys[KeyEnter] = keys[KeyZ] = 1;
    };
    config.afterPass = [&](int pass) {
      allocations[pass] = bench::AllocationCount() - before;
      if (lives < 6) lives = 6;  // as --keep-lives 6
    };
    platform::UseHeadless(config);
    const auto start = std::chrono::steady_clock::now();
    bench::CountAllocations(true);
    WinMain();
    bench::CountAllocations(false);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  long long playAllocations = 0, otherAllocations = 0;
  int playPassesAllocating = 0, otherPassesAllocating = 0, playPasses = 0;
  for (int pass = 1; pass <= GamePasses; ++pass) {
    const bool play = scenes[pass] == ScenePlay;
    playPasses += play;
    if (allocations[pass] == 0) continue;
    (play ? playPassesAllocating : otherPassesAllocating) += 1;
    (play ? playAllocations : otherAllocations) += allocations[pass];
    if (play && std::getenv("SORVANNE_BENCH_LIST_ALLOCATIONS"))
      std::fprintf(stderr, "pass %d (play): %lld allocations\n", pass, allocations[pass]);
  }
  state.counters["passes"] = GamePasses;
  state.counters["playPasses"] = playPasses;
  state.counters["playPassesAllocating"] = playPassesAllocating;
  state.counters["playAllocations"] = double(playAllocations);
  state.counters["otherPassesAllocating"] = otherPassesAllocating;
  state.counters["otherAllocations"] = double(otherAllocations);
  state.counters["msPerPass"] = ms / GamePasses;
}

}  // namespace

void bench::RegisterGameBenchmarks() {
  benchmark::RegisterBenchmark("WholeGame/headless", BM_WholeGame)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}
