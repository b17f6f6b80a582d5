// Benchmarks of the heaviest frames, start-up and the end-screen reload.
// Not tests: they time things, they assert nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

void EnterGameFolder() {
  static bool entered = false;
  if (entered) return;
  if (chdir(SORVANNE_GAME_DIR) != 0) {
    std::fprintf(stderr, "bench: no game folder at %s\n", SORVANNE_GAME_DIR);
    std::exit(1);
  }
  entered = true;
}

// A started headless platform with the game's assets and ship, logging off.
void StartGame() {
  EnterGameFolder();
  platform::HeadlessConfig config;
  config.logCalls = false;
  platform::UseHeadless(config);
  LibraryStart();
  if (!player) player = new Player(300, 400);
  ResetPlayer();
  LoadAssets();
  colourWhite = MakeScreenColour(255, 255, 255);
  colourHpBar = MakeScreenColour(243, 243, 243);
  lives = 6;
  bombs = 3;
}

// One pass of the frame loop's body around the play frame.
void PlayPass() {
  ClearDrawTarget();
  ReadKeyboardSnapshot(keySnapshot);
  RunPlayFrame();
  DrawFpsMeter();
  PresentBackBuffer();
  if (lives < 6) lives = 6;  // the boss fight goes on
  player->dead = 0;
}

// Stage 3 from its boss warning on, run until the boss has been firing for a
// while, so that its groups are in full flight.
void EnterBossFight() {
  StartGame();
  stage = 3;
  scene = SceneStageStart;
  StartStage();
  stageTimer = 3790;
  for (int i = 0; i < 1500; ++i) PlayPass();
}

void BM_PlayFrameStage3Boss(benchmark::State& state) {
  EnterBossFight();
  long bullets = 0;
  for (auto _ : state) {
    PlayPass();
    state.PauseTiming();
    for (const Enemy& e : enemies)
      for (const ShotGroup& g : e.groups)
        if (g.inUse == 1)
          for (const Bullet& b : g.bullets) bullets += b.active;
    state.ResumeTiming();
  }
  state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFrameStage3Boss)->Unit(benchmark::kMillisecond)->Iterations(2000);

// 50 groups of the 400-bullet ring pattern with every wave out: 20,000 bullets.
void FillStressScene() {
  for (int e = 0; e < 50; ++e) {
    Enemy& enemy = enemies[e];
    enemy.alive = 0;
    enemy.dying = 0;
    ShotGroup& g = enemy.groups[0];
    g.inUse = 1;
    g.pattern = 15;
    g.colour = e % 14;
    g.age = 181;  // every wave made; from here the pattern only moves them
    g.originX = 320;
    g.originY = 240;
    g.targetX = 320;
    g.targetY = 400;
    for (int k = 0; k < BulletsPerGroup; ++k) {
      Bullet& b = g.bullets[k];
      b.active = 1;
      b.cancelled = 0;
      b.burstFrame = 0;
      b.x = 140 + (k * 7 + e * 13) % 360;
      b.y = (k * 11 + e * 17) % 480;
      b.angle = k * 0.0157;
      b.motionFactor = 0.0;  // they stand still, so the count stays at 20,000
    }
  }
}

void BM_PlayFrame20000Bullets(benchmark::State& state) {
  StartGame();
  stage = 1;
  StartStage();
  stageTimer = 5000;  // past the timeline: no spawns
  player->x = 300;
  player->y = 470;
  player->hit = 0;
  FillStressScene();
  for (auto _ : state) {
    PlayPass();
    state.PauseTiming();
    FillStressScene();
    bombTimer = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayFrame20000Bullets)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_StartUpToFirstFrame(benchmark::State& state) {
  EnterGameFolder();
  for (auto _ : state) {
    platform::HeadlessConfig config;
    config.logCalls = false;
    config.closeAfterPasses = 1;
    platform::UseHeadless(config);
    WinMain();
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EndScreenReload(benchmark::State& state) {
  StartGame();
  for (auto _ : state) {
    HaltMusic();
    DeleteAllImages(0);
    LoadAssets();
    ResetPlayer();
  }
}
BENCHMARK(BM_EndScreenReload)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
