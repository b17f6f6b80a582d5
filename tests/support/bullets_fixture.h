// The bullet tests' field: the headless platform (seeded), the ship at
// (330, 400), and stand-in handles for the bullet, burst and shot-sound tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/assets.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

// The files of the bullet and burst tables, in table order.
inline const char* const bulletImageFiles[26] = {
    "img/enemy/enemyShot0_0.png",  "img/enemy/enemyShot0_1.png",  "img/enemy/enemyShot0_2.png",
    "img/enemy/enemyShot1_0.png",  "img/enemy/enemyShot1_1.png",  "img/enemy/enemyShot1_2.png",
    "img/enemy/enemyShot2_0.png",  "img/enemy/enemyShot2_1.png",  "img/enemy/enemyShot2_2.png",
    "img/enemy/enemyShot3_0.png",  "img/enemy/enemyShot3_1.png",  "img/enemy/enemyShot3_2.png",
    "img/enemy/enemyShot4_0.png",  "img/enemy/enemyShot4_1.png",  "img/enemy/enemyShot4_2.png",
    "img/enemy/enemyShot5_0.png",  "img/enemy/enemyShot5_1.png",  "img/enemy/enemyShot5_2.png",
    "img/enemy/enemyShot6_0.png",  "img/enemy/enemyShot7_0.png",  "img/enemy/enemyShot8_0.png",
    "img/enemy/enemyShot9_0.png",  "img/enemy/enemyShot10_0.png", "img/enemy/enemyShot11_0.png",
    "img/enemy/enemyShot12_0.png", "img/enemy/enemyShot13_0.png",
};
inline const char* const burstFamilyNames[6] = {"blue", "green", "pink", "red", "purple", "orange"};

// Stand-in handles: distinct, so a draw names its table entry unambiguously.
constexpr int bulletHandleBase = 1000;
constexpr int burstHandleBase = 2000;
constexpr int shotSoundHandle = 3000;

inline int BulletHandle(const std::string& file) {
  for (int i = 0; i < 26; ++i)
    if (file == bulletImageFiles[i]) return bulletHandleBase + i;
  ADD_FAILURE() << "no bullet image " << file;
  return -1;
}

// Frame 0..3 of a burst family named like "blue".
inline int BurstHandle(const std::string& family, int frame) {
  for (int f = 0; f < 6; ++f)
    if (family == burstFamilyNames[f]) return burstHandleBase + 4 * f + frame;
  ADD_FAILURE() << "no burst family " << family;
  return -1;
}

class BulletsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartWithShip(330, 400, Seeded(12345));
    for (int i = 0; i < 26; ++i) bulletImages[i] = bulletHandleBase + i;
    for (int f = 0; f < 6; ++f)
      for (int j = 0; j < 4; ++j) burstImages[f][j] = burstHandleBase + 4 * f + j;
    soundEnemyShot = shotSoundHandle;
    platform::ClearCallLog();
  }
};
