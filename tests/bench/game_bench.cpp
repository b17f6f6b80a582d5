// A whole game through the real frame loop, headless, in a fresh process:
// the title, the three stages and the all-clear, with Enter and Z held as
// the sim's whole-game run does. Timed as one piece, and every pass's heap
// allocations counted by the scene it ran in.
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

enum GameFigure {
  Ms,
  PlayPasses,
  PlayPassesAllocating,
  PlayAllocations,
  OtherPassesAllocating,
  OtherAllocations
};

void BM_WholeGame(benchmark::State& state) {
  bench::Figures figures = {};
  for (auto _ : state) {
    double spawnMs = 0;
    if (!bench::SpawnChild("whole-game", figures, spawnMs)) {
      state.SkipWithError("the whole game did not run (see stderr)");
      return;
    }
    state.SetIterationTime(figures[Ms] / 1000.0);
  }
  state.counters["passes"] = GamePasses;
  state.counters["msPerPass"] = figures[Ms] / GamePasses;
  state.counters["playPasses"] = figures[PlayPasses];
  state.counters["playPassesAllocating"] = figures[PlayPassesAllocating];
  state.counters["playAllocations"] = figures[PlayAllocations];
  state.counters["otherPassesAllocating"] = figures[OtherPassesAllocating];
  state.counters["otherAllocations"] = figures[OtherAllocations];
}

}  // namespace

int bench::RunWholeGameChild() {
  // Per pass: the scene it ran in and the allocations it made.
  std::vector<int> scenes(GamePasses + 2, -1);
  std::vector<long long> allocations(GamePasses + 2, 0);
  long long before = 0;
  platform::HeadlessConfig config;
  config.logCalls = false;
  config.closeAfterPasses = GamePasses;
  // Read at the start of each pass, before its scene runs.
  config.keys = [&](int pass, std::uint8_t* keys) {
    scenes[pass] = scene;
    before = AllocationCount();
    if (pass >= FirstKeyPass) keys[KeyEnter] = keys[KeyZ] = 1;
  };
  config.afterPass = [&](int pass) {
    allocations[pass] = AllocationCount() - before;
    if (lives < 6) lives = 6;  // as --keep-lives 6
  };
  platform::UseHeadless(config);
  const auto start = std::chrono::steady_clock::now();
  CountAllocations(true);
  const int result = WinMain();
  CountAllocations(false);
  Figures figures = {};
  figures[Ms] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (int pass = 1; pass <= GamePasses; ++pass) {
    const bool play = scenes[pass] == ScenePlay;
    figures[PlayPasses] += play;
    if (allocations[pass] == 0) continue;
    figures[play ? PlayPassesAllocating : OtherPassesAllocating] += 1;
    figures[play ? PlayAllocations : OtherAllocations] += double(allocations[pass]);
    if (play && std::getenv("SORVANNE_BENCH_LIST_ALLOCATIONS"))
      std::fprintf(stderr, "pass %d (play): %lld allocations\n", pass, allocations[pass]);
  }
  SendToParent(figures);
  return result;
}

void bench::RegisterGameBenchmarks() {
  benchmark::RegisterBenchmark("WholeGame/headless", BM_WholeGame)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
}
