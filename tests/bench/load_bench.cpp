// Start-up to the first presented frame, and the pass that leaves an end
// screen and reloads every image, on each backend.
// Not tests: they time things, they assert nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "enemies/enemy.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

extern char** environ;

namespace {

using bench::Backend;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// ---- Start-up, each in a fresh process --------------------------------------

// The child writes into this pipe, once its first frame is shown, the
// milliseconds from its main() to that frame and, for the window, to the
// end of LibraryStart and of the image and sound loading.
struct Report {
  int fd;
  Clock::time_point start;
  double phases[3];
  void Send() {
    if (fd < 0) return;
    phases[0] = MsSince(start);
    [[maybe_unused]] auto n = write(fd, phases, sizeof phases);
    close(fd);
    fd = -1;
  }
};
Report report{-1, {}, {0, 0, 0}};

// The real window cannot be told to close after a pass, so this follows the
// program's start-up step by step up to its first present.
int StartWindowToFirstFrame() {
  SetWindowCaption("Sorvanne");
  if (LibraryStart() == -1) return -1;
  report.phases[1] = MsSince(report.start);
  scene = SceneLogo;
  player = new Player(300.0, 400.0);
  fadeCounter = 0;
  cursor = 0;
  confirmed = 0;
  stage = 1;
  paused = 0;
  cloudScroll = 0;
  bombs = 3;
  lives = 6;
  ResetPlayer();
  ClearMenuKeyRepeat();
  LoadAssets();
  colourWhite = MakeScreenColour(255, 255, 255);
  colourHpBar = MakeScreenColour(243, 243, 243);
  for (Enemy& e : enemies) e.imageNormal = 0;
  SelectDrawTarget(-2);
  report.phases[2] = MsSince(report.start);
  ReadMillisecondClock(0);
  ClearDrawTarget();
  ReadKeyboardSnapshot(keySnapshot);
  RunLogoScene();
  DrawFpsMeter();
  PresentBackBuffer();
  report.Send();
  ProcessMessage();
  delete player;
  player = nullptr;
  LibraryShutdown();
  return 0;
}

void BM_StartUp(benchmark::State& state, Backend backend) {
  bench::EnterGameFolder();
  const std::string backendArg = bench::BackendName(backend);
  double inProcess[3] = {0, 0, 0};
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fdArg = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>("sorvanne_bench"), const_cast<char*>("--startup-child"),
                    const_cast<char*>(backendArg.c_str()), const_cast<char*>(fdArg.c_str()),
                    nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ);
    close(fds[1]);
    double childMs[3] = {0, 0, 0};
    const bool shown = spawned == 0 && read(fds[0], childMs, sizeof childMs) == sizeof childMs;
    const double ms = MsSince(start);
    close(fds[0]);
    if (spawned == 0) waitpid(child, nullptr, 0);
    if (!shown) {
      state.SkipWithError("the program did not show its first frame (see stderr)");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    for (int i = 0; i < 3; ++i) inProcess[i] += childMs[i];
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["inMain"] = benchmark::Counter(inProcess[0], avg);
  if (backend == Backend::Window) {
    state.counters["started"] = benchmark::Counter(inProcess[1], avg);
    state.counters["loaded"] = benchmark::Counter(inProcess[2], avg);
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

int bench::RunStartUpChild(int argc, char** argv) {
  report.start = Clock::now();
  if (argc < 4) return 2;
  const std::string backend = argv[2];
  report.fd = std::atoi(argv[3]);
  EnterGameFolder();
  if (backend == BackendName(Backend::Window)) return StartWindowToFirstFrame();
  platform::HeadlessConfig config;
  config.logCalls = false;
  config.renderEveryPass = backend == BackendName(Backend::Software);
  config.closeAfterPasses = 1;
  config.afterPass = [](int pass) {
    if (pass == 1) report.Send();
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
