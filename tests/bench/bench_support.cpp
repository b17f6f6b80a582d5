#include "bench_support.h"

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

namespace bench {
namespace {

using SceneHandler = void (*)();
constexpr SceneHandler sceneHandlers[] = {
    RunLogoScene,      RunTitleMenu,      StartStage,       RunHelpScene,
    RunPlayFrame,      RunNextStageScene, RunAllClearScene, RunGameOverScene,
};

// Everything on the field gone, as after the game-over wipe.
void ClearTables() {
  for (Enemy& enemy : enemies) {
    enemy.alive = 0;
    enemy.dying = 0;
    for (ShotGroup& group : enemy.groups) {
      if (group.inUse != 1) continue;
      group.inUse = 0;
      for (Bullet& b : group.bullets) b.active = 0;
    }
  }
  for (auto& stream : playerShots)
    for (PlayerShot& shot : stream) shot.active = 0;
  warningOn = 0;
  warningTimer = 0;
  bossDefeated = 0;
  bossDefeatedTimer = 0;
  bombTimer = 0;
  paused = 0;
}

}  // namespace

const char* BackendName(Backend backend) {
  switch (backend) {
    case Backend::Headless: return "headless";
    case Backend::Software: return "software";
    case Backend::Window: return "window";
  }
  return "?";
}

void EnterGameFolder() {
  static bool entered = false;
  if (entered) return;
  if (chdir(SORVANNE_GAME_DIR) != 0) {
    std::fprintf(stderr, "bench: no game folder at %s\n", SORVANNE_GAME_DIR);
    std::exit(1);
  }
  entered = true;
}

bool StartPlatform(Backend backend, std::string& error) {
  EnterGameFolder();
  if (backend == Backend::Window) {
    platform::UseWindow();
  } else {
    platform::HeadlessConfig config;
    config.logCalls = false;
    config.renderEveryPass = backend == Backend::Software;
    platform::UseHeadless(config);
  }
  SetWindowCaption("Sorvanne");
  if (LibraryStart() != 0) {
    error = backend == Backend::Window ? "cannot open the window (no display? see stderr)"
                                       : "the platform did not start";
    return false;
  }
  return true;
}

bool StartGame(Backend backend, std::string& error) {
  if (!StartPlatform(backend, error)) return false;
  // The ship loads its images and shot sound on construction, as at start-up.
  delete player;
  player = new Player(300.0, 400.0);
  stage = 1;
  lives = 6;
  bombs = 3;
  paused = 0;
  ResetPlayer();
  LoadAssets();
  // LoadAssets loads the sounds only once per process; a fresh platform needs them again.
  if (platform::LiveSoundCount() < 1 + SoundAssetCount)
    for (const AssetFile& a : soundAssetFiles) *a.handle = LoadSoundFile(a.file, 3, -1);
  colourWhite = MakeScreenColour(255, 255, 255);
  colourHpBar = MakeScreenColour(243, 243, 243);
  for (Enemy& e : enemies) e.imageNormal = 0;
  SelectDrawTarget(-2);
  ClearTables();
  return true;
}

void RunPass(int heldKey) {
  ReadMillisecondClock(0);
  ClearDrawTarget();
  ReadKeyboardSnapshot(keySnapshot);
  if (heldKey >= 0) keySnapshot[heldKey] = 1;
  if (scene >= 0 && scene < static_cast<int>(std::size(sceneHandlers))) sceneHandlers[scene]();
  DrawFpsMeter();
  PresentBackBuffer();
  ProcessMessage();
}

void KeepShipInPlay() {
  if (lives < 6) lives = 6;
  player->dead = 0;
  player->hit = 0;
  player->hitTimer = 0;
}

int ActiveBullets() {
  int n = 0;
  for (const Enemy& e : enemies)
    for (const ShotGroup& g : e.groups)
      if (g.inUse == 1)
        for (const Bullet& b : g.bullets) n += b.active == 1;
  return n;
}

}  // namespace bench
