/*
 * Assigns starting values to the game's globals, grouped by the part of the game that uses them.
 * ResetGame drops the ship and resets the platform first, then runs the value helpers, clears the
 * tables and goes back to the folder recorded during static initialisation.
 */
#include "support/game_reset.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// Taken before any test can change folder.
const std::filesystem::path startFolder = std::filesystem::current_path();

void ResetShellValues() {
  scene = 0;
  stage = 0;
  paused = 0;
  stageTimer = 0;
  std::fill(std::begin(keySnapshot), std::end(keySnapshot), 0);
  colourWhite = 0;
  colourHpBar = 0;

  fpsFrames = 0;
  fpsStart = 0;
  fpsEnd = 0;
  fpsValue = 0.0;

  cursor = 0;
  confirmed = 0;
  fadeCounter = 0;
  ClearMenuKeyRepeat();

  cloudScroll = 0;
  // Unlike the counters around it, this one starts at the field's height, not at zero.
  scrollY = FieldHeight;
}

void ResetPlayerValues() {
  for (auto& stream : playerShots) std::fill(std::begin(stream), std::end(stream), PlayerShot{});
  lives = 0;
  bombs = 0;
  bombTimer = 0;
}

void ResetStageValues() {
  warningOn = 0;
  warningTimer = 0;
  bossDefeated = 0;
  bossDefeatedTimer = 0;
}

}  // namespace

void ResetGame() {
  delete player;
  // PlacePlayer makes a new ship only when this is null; a stale pointer would have it write into
  // freed memory.
  player = nullptr;
  platform::UseWindow();
  ResetShellValues();
  ResetPlayerValues();
  ResetStageValues();
  std::fill(std::begin(fountainSpeedY), std::end(fountainSpeedY), 0.0);
  ClearEnemyTable();
  ClearAssetTables();
  std::filesystem::current_path(startFolder);
}
