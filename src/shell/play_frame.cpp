// One frame of play: every subsystem's step in its fixed order, gated by the
// pause menu and by the ship's death.
#include <type_traits>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

namespace {

struct FramePiece {
  const std::int32_t* image;
  int x, y;
  int transparent;
};

// Drawn after all play drawing: it covers everything outside the field.
constexpr FramePiece frameArt[] = {
    {&imagePanel, 0, 0, 0},
    {&imagePanelTitle, 0, 0, 1},
    {&imageFrameTop, FieldLeft, -1, 0},
    {&imageFrameBottom, FieldLeft, 471, 0},
    {&imagePanel, FieldRight, 0, 0},
};

// The stage banner's y is base + slope * stageTimer up to lastFrame.
struct BannerPhase {
  int lastFrame;
  int base, slope;
};

constexpr BannerPhase bannerPhases[] = {
    {29, 480, -10},    // rises from the bottom edge to 190
    {99, 180, 0},      // holds
    {109, -820, 10},   // sinks to 270
    {149, 1390, -10},  // jumps to 290, then flies off the top
};

bool IsPlayStage() { return stage >= 1 && stage <= StageCount; }
static_assert(std::extent_v<decltype(stageLogoImages)> == StageCount &&
                  std::extent_v<decltype(stageBannerImages)> == StageCount,
              "a logo and a banner for every stage");

void DrawFrameArt() {
  for (const FramePiece& p : frameArt) DrawImageAt(p.x, p.y, *p.image, p.transparent);
  if (IsPlayStage()) DrawImageAt(510, 60, stageLogoImages[stage - 1], 1);
}

void DrawStageBanner() {
  if (!IsPlayStage()) return;
  const int t = stageTimer;
  for (const BannerPhase& phase : bannerPhases) {
    if (t <= phase.lastFrame) {
      DrawImageAt(260, phase.base + phase.slope * t, stageBannerImages[stage - 1], 1);
      return;
    }
  }
}

}  // namespace

void RunPlayFrame() {
  // Neither changes before the pause check at the end.
  const bool deadAtStart = player->dead == 1;
  const bool running = paused != 1;
  const std::int32_t sceneAtStart = scene;

  DrawBackground();
  if (bombTimer >= 1 && bombTimer <= 59) DrawBombBackdrop();
  if (running && !deadAtStart && bombTimer > 0) UpdateBomb();
  DrawPlayer();
  // A game lost in DrawPlayer starts nothing more of itself: a spawn, a warning
  // or a clear would carry over into the next game.
  const bool lostThisPass = scene == SceneGameOver && sceneAtStart != SceneGameOver;
  if (running) {
    if (!deadAtStart) UpdatePlayer();
    MoveEnemies();
    if (!lostThisPass) StepStage();
  }
  DrawEnemies();
  if (running) {
    RunFirePatterns();
    AgeShotGroups();
  }
  DrawBullets();
  if (running && !deadAtStart) HitEnemiesWithShots();
  // The hit flag and the bomb may have ended earlier in this frame.
  if (player->hit == 0 && !deadAtStart && bombTimer <= 0) {
    HitPlayerWithEnemies();
    HitPlayerWithBullets();
  }
  DrawFrameArt();
  DrawHud();
  if (stageTimer < 150) DrawStageBanner();
  if (running) stageTimer += 1;

  if (keySnapshot[KeyEscape] == 1) {
    paused = 1;
    RunPauseMenu();
  } else if (paused == 1) {
    RunPauseMenu();
  }
}
