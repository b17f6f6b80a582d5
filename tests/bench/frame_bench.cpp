// One play frame in the heaviest scenes, on each backend.
// Not tests: they time things, they assert nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

using bench::Backend;

// ---- The stage-3 boss -----------------------------------------------------

// Stage 3 is entered at this timer value, just before its boss warning; the
// boss arrives at 4000 and repeats a 1900-frame cycle.
constexpr int BossEntryTimer = 3790;
// Passes scanned for the busiest stretch: the boss's arrival and two cycles.
constexpr int BossScanPasses = 210 + 2 * 1900;
// The stretch of play that is timed.
constexpr int BossTimedPasses = 300;

void EnterStage3BeforeBoss(Backend backend, std::string& error, bool& ok) {
  ok = bench::StartGame(backend, error);
  if (!ok) return;
  stage = 3;
  scene = SceneStageStart;
  bench::RunPass();  // the stage start: music, ship, timers
  stageTimer = BossEntryTimer;
}

void BossPass() {
  bench::KeepShipInPlay();
  bench::RunPass();
}

// Where the timed stretch starts (in passes after entering the stage) and how
// many bullets it holds: found once by playing the fight headless, where the
// seeded chance makes every run the same.
struct BossStretch {
  int firstPass = 0;
  double meanBullets = 0;
  int peakBullets = 0;
};

const BossStretch& BusiestBossStretch() {
  static BossStretch best = [] {
    std::string error;
    bool ok = false;
    EnterStage3BeforeBoss(Backend::Headless, error, ok);
    std::vector<int> bullets;
    for (int i = 0; i < BossScanPasses; ++i) {
      BossPass();
      bullets.push_back(bench::ActiveBullets());
    }
    BossStretch s;
    long long sum = 0, bestSum = -1;
    for (int i = 0; i < BossScanPasses; ++i) {
      sum += bullets[i];
      if (i >= BossTimedPasses) sum -= bullets[i - BossTimedPasses];
      if (i + 1 >= BossTimedPasses && sum > bestSum) {
        bestSum = sum;
        s.firstPass = i + 1 - BossTimedPasses;
      }
    }
    s.meanBullets = double(bestSum) / BossTimedPasses;
    for (int i = s.firstPass; i < s.firstPass + BossTimedPasses; ++i)
      s.peakBullets = std::max(s.peakBullets, bullets[i]);
    return s;
  }();
  return best;
}

void BM_Stage3Boss(benchmark::State& state, Backend backend) {
  const BossStretch& stretch = BusiestBossStretch();
  std::string error;
  bool ok = false;
  EnterStage3BeforeBoss(backend, error, ok);
  if (!ok) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < stretch.firstPass; ++i) BossPass();

  long long bullets = 0;
  const long long allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    bench::CountAllocations(true);
    BossPass();
    bench::CountAllocations(false);
    state.PauseTiming();
    bullets += bench::ActiveBullets();
    state.ResumeTiming();
  }
  state.SetLabel(platform::RendererName());
  state.counters["bullets"] = benchmark::Counter(double(bullets),
                                                 benchmark::Counter::kAvgIterations);
  state.counters["scanMean"] = stretch.meanBullets;
  state.counters["scanPeak"] = stretch.peakBullets;
  state.counters["timer0"] = BossEntryTimer + 1 + stretch.firstPass;
  state.counters["allocs"] = benchmark::Counter(
      double(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}

// ---- 20,000 bullets ---------------------------------------------------------

constexpr int StressGroups = 50;
constexpr int StressPattern = 15;  // ten rings of 40: 400 bullets a group
constexpr int StressAge = 181;     // every ring made; the pattern only moves them

// 50 groups of the ring pattern with every bullet out, over the whole field
// but clear of the ship, standing still (motion factor 0) so that the count
// stays at 20,000 while the pattern, drawing and tests all run.
void FillStressScene() {
  for (int e = 0; e < StressGroups; ++e) {
    Enemy& enemy = enemies[e];
    enemy.alive = 0;
    enemy.dying = 0;
    ShotGroup& g = enemy.groups[0];
    g.inUse = 1;
    g.pattern = StressPattern;
    g.colour = e % 14;
    g.age = StressAge;
    g.originX = 320;
    g.originY = 240;
    g.targetX = 320;
    g.targetY = 455;
    for (int k = 0; k < BulletsPerGroup; ++k) {
      Bullet& b = g.bullets[k];
      b.active = 1;
      b.cancelled = 0;
      b.burstFrame = 0;
      b.spinDivisor = 1 + k % 5;
      b.x = 140 + (k * 7 + e * 13) % 360;
      b.y = (k * 11 + e * 17) % 400;
      b.angle = k * 0.0157;
      b.heading = b.angle;
      b.motionFactor = 0.0;
    }
  }
}

void BM_Bullets20000(benchmark::State& state, Backend backend) {
  std::string error;
  if (!bench::StartGame(backend, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  stage = 1;
  scene = SceneStageStart;
  bench::RunPass();
  stageTimer = 5000;  // past the timeline: nothing spawns
  player->x = 320;
  player->y = 455;
  FillStressScene();

  long long bullets = 0;
  const long long allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    bench::KeepShipInPlay();
    bench::CountAllocations(true);
    bench::RunPass();
    bench::CountAllocations(false);
    state.PauseTiming();
    bullets += bench::ActiveBullets();
    for (int e = 0; e < StressGroups; ++e) enemies[e].groups[0].age = StressAge;
    state.ResumeTiming();
  }
  state.SetLabel(platform::RendererName());
  state.counters["bullets"] = benchmark::Counter(double(bullets),
                                                 benchmark::Counter::kAvgIterations);
  state.counters["allocs"] = benchmark::Counter(
      double(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}

// ---- The boss warning ---------------------------------------------------------

// Stage 1 from just before its boss warning to its end, where the boss music
// starts: the first time a tune plays it is loaded, in the middle of play.
constexpr int Stage1WarningFrame = 4000;

void BM_BossWarning(benchmark::State& state, Backend backend) {
  using Clock = std::chrono::steady_clock;
  std::string error;
  if (!bench::StartGame(backend, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  stage = 1;
  scene = SceneStageStart;
  bench::RunPass();
  stageTimer = Stage1WarningFrame - 10;
  double worst = 0, total = 0, musicPass = 0;
  int passes = 0, worstAt = 0;
  for (auto _ : state) {
    bool warned = false;
    for (;;) {
      const bool ending = warningOn == 1;
      const Clock::time_point start = Clock::now();
      bench::KeepShipInPlay();
      bench::RunPass();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      ++passes;
      if (ms > worst) {
        worst = ms;
        worstAt = passes;
      }
      total += ms;
      warned = warned || warningOn == 1;
      if (warned && ending && warningOn == 0) {
        musicPass = ms;  // the warning ended in this pass
        break;
      }
    }
    state.SetIterationTime(total / 1000.0);
  }
  state.SetLabel(platform::RendererName());
  state.counters["passes"] = passes;
  state.counters["worstPassMs"] = worst;
  state.counters["worstPass"] = worstAt;
  state.counters["musicPassMs"] = musicPass;
  state.counters["meanPassMs"] = total / passes;
}

}  // namespace

void bench::RegisterFrameBenchmarks() {
  for (Backend backend : {Backend::Headless, Backend::Software, Backend::Window}) {
    const std::string name = bench::BackendName(backend);
    benchmark::RegisterBenchmark(("PlayFrame/Stage3Boss/" + name).c_str(), BM_Stage3Boss, backend)
        ->Iterations(BossTimedPasses)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlayFrame/Bullets20000/" + name).c_str(), BM_Bullets20000,
                                 backend)
        ->Iterations(backend == Backend::Headless ? 1000 : 60)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("PlayFrame/BossWarning/" + name).c_str(), BM_BossWarning, backend)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
  }
}
