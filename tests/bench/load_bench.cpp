// Start-up to the first presented frame, and the pass that leaves an end
// screen and reloads every image, on each backend.
// Not tests: they time things, they assert nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_support.h"
#include "platform/platform_control.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

namespace {

using bench::Backend;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// ---- Start-up, each in a fresh process --------------------------------------

// The child's figures: milliseconds from its main() to its first presented
// frame (for the window, to the end of that pass, message pump included) and,
// for the window, to the end of LibraryStart and of the loading.
enum StartUpFigure { InMain, Started, Loaded };
bench::Figures startUp = {};
Clock::time_point childStart;

// The real window cannot be told to close after a pass, so this runs the
// program's start-up and its first pass step by step.
int StartWindowToFirstFrame() {
  if (!StartLibrary()) return -1;
  startUp[Started] = MsSince(childStart);
  if (!StartUp()) {
    ShutDown();
    return -1;
  }
  startUp[Loaded] = MsSince(childStart);
  BeginFramePass();
  FinishFramePass();
  startUp[InMain] = MsSince(childStart);
  bench::SendToParent(startUp);
  ShutDown();
  return 0;
}

void BM_StartUp(benchmark::State& state, Backend backend) {
  const std::string mode = std::string("startup-") + bench::BackendName(backend);
  double sums[3] = {0, 0, 0};
  for (auto _ : state) {
    bench::Figures figures = {};
    double ms = 0;
    if (!bench::SpawnChild(mode, figures, ms)) {
      state.SkipWithError("the program did not show its first frame (see stderr)");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    for (int i = 0; i < 3; ++i) sums[i] += figures[i];
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["inMain"] = benchmark::Counter(sums[InMain], avg);
  if (backend == Backend::Window) {
    state.counters["started"] = benchmark::Counter(sums[Started], avg);
    state.counters["loaded"] = benchmark::Counter(sums[Loaded], avg);
  }
  state.counters["images"] = ImageAssetCount + 9;
  state.counters["sounds"] = SoundAssetCount + 1;
}

// ---- Leaving an end screen ---------------------------------------------------

void BM_EndScreenReload(benchmark::State& state, Backend backend) {
  std::string error;
  if (!bench::StartGame(backend, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  scene = SceneNextStage;
  bench::RunPass();  // the screen as shown before Enter
  int images = 0;
  for (auto _ : state) {
    scene = SceneNextStage;
    bench::RunPass(KeyEnter);
    state.PauseTiming();
    images = platform::LiveImageCount();
    state.ResumeTiming();
  }
  state.SetLabel(platform::RendererName());
  state.counters["images"] = images;
}

}  // namespace

int bench::RunStartUpChild(const std::string& backend) {
  childStart = Clock::now();
  if (backend == BackendName(Backend::Window)) return StartWindowToFirstFrame();
  platform::HeadlessConfig config;
  config.logCalls = false;
  config.renderEveryPass = backend == BackendName(Backend::Software);
  config.closeAfterPasses = 1;
  config.afterPass = [](int pass) {
    if (pass != 1) return;
    startUp[InMain] = MsSince(childStart);
    SendToParent(startUp);
  };
  platform::UseHeadless(config);
  return WinMain();
}

void bench::RegisterLoadBenchmarks() {
  for (Backend backend : {Backend::Headless, Backend::Software, Backend::Window}) {
    const std::string name = BackendName(backend);
    benchmark::RegisterBenchmark(("StartUpToFirstFrame/" + name).c_str(), BM_StartUp, backend)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("EndScreenReload/" + name).c_str(), BM_EndScreenReload, backend)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}
