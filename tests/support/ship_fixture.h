// The ship's tests: the headless platform over a folder of tiny image and
// sound files (so handles are real and sounds really "play"), the ship at
// (300, 400) in play, and the ship's steps in the play frame's order.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "support/call_log.h"
#include "support/data_folder.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

// The ship's steps of one play frame, in the frame's order and gating.
inline void RunShipSteps() {
  const bool deadAtStart = player->dead == 1;
  const bool running = paused != 1;
  if (running && !deadAtStart && bombTimer > 0) UpdateBomb();
  DrawPlayer();
  if (running && !deadAtStart) UpdatePlayer();
  if (running && !deadAtStart) HitEnemiesWithShots();
  if (player->hit == 0 && !deadAtStart && bombTimer <= 0) {
    HitPlayerWithEnemies();
    HitPlayerWithBullets();
  }
}

class ShipTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless();
    WriteFiles();
    LoadSharedHandles();
    player = new Player(300, 400);
    ResetPlayer();
    scene = ScenePlay;
    stage = 1;
    paused = 0;
    lives = 6;
    bombs = 3;
    bombTimer = 0;
    HoldKeys({});
    platform::ClearCallLog();
  }

 private:
  // The ship's files (the normal image 64x48) and the shared files its steps
  // use. A second of silence is "playing" for a whole test, since the
  // headless clock only moves when a frame is presented.
  void WriteFiles() {
    DataFolder& folder = folder_.emplace();
    folder.Image(shipImageFiles[0], 64, 48);
    for (int i = 1; i < 9; ++i) folder.Image(shipImageFiles[i]);
    for (int i = 0; i < 7; ++i) folder.Image("img/thunder" + std::to_string(i) + ".png");
    for (int i = 0; i < 9; ++i) folder.Image("img/enemy/bigExplo" + std::to_string(i) + ".png");
    for (const char* f : {"img/player/bomb.png", "img/player/bomb2.png", "img/bombLogo.png"})
      folder.Image(f);
    for (const char* f : {shipShotSound, "sound/bom36.wav", "sound/bom.wav", "sound/bom13.wav",
                          "sound/don19.wav", "sound/don20.wav"})
      folder.Sound(f, 1000);
  }

  // The shell's handles that the ship's steps use, loaded as the shell would.
  static void LoadSharedHandles() {
    for (int i = 0; i < 7; ++i)
      thunderImages[i] = LoadImageFile(("img/thunder" + std::to_string(i) + ".png").c_str());
    for (int i = 0; i < 9; ++i)
      bigExplosionImages[i] = LoadImageFile(
          ("img/enemy/bigExplo" + std::to_string(i) + ".png").c_str());
    imageBombIcon = LoadImageFile("img/player/bomb.png");
    imageBombSlot = LoadImageFile("img/player/bomb2.png");
    imageBombLogo = LoadImageFile("img/bombLogo.png");
    soundSmallKill = LoadSoundFile("sound/bom36.wav", 3, -1);
    soundPlayerHit = LoadSoundFile("sound/bom.wav", 3, -1);
    soundBigKill = LoadSoundFile("sound/bom13.wav", 3, -1);
    soundThunderTick = LoadSoundFile("sound/don19.wav", 3, -1);
    soundBomb = LoadSoundFile("sound/don20.wav", 3, -1);
  }

  std::optional<DataFolder> folder_;
};
