// Fixture for the bullet tests: headless platform, stand-in handles for the
// bullet, burst and shot-sound tables, one player, and group set-up helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "support/game_test.h"
#include "test_support.h"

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
    platform::HeadlessConfig config;
    config.seed = 12345;
    StartHeadless(config);
    for (int i = 0; i < 26; ++i) bulletImages[i] = bulletHandleBase + i;
    for (int f = 0; f < 6; ++f)
      for (int j = 0; j < 4; ++j) burstImages[f][j] = burstHandleBase + 4 * f + j;
    soundEnemyShot = shotSoundHandle;
    player = new Player(330, 400);
    platform::ClearCallLog();
  }

  // A group header as the fire request writes it.
  static ShotGroup& StartGroup(int e, int g, int pattern, int colour, double ox = 330,
                               double oy = 100, double tx = 330, double ty = 400) {
    ShotGroup& group = enemies[e].groups[g];
    group.inUse = 1;
    group.pattern = pattern;
    group.colour = colour;
    group.age = 0;
    group.originX = ox;
    group.originY = oy;
    group.targetX = tx;
    group.targetY = ty;
    return group;
  }

  // A flying bullet placed by hand.
  static Bullet& PlaceBullet(ShotGroup& group, int k, double x, double y, double heading = 0.0) {
    Bullet& b = group.bullets[k];
    b.active = 1;
    b.cancelled = 0;
    b.burstFrame = 0;
    b.x = x;
    b.y = y;
    b.heading = heading;
    return b;
  }

  // An unpaused play frame's share of the bullet work, in the play frame's order.
  static void PlayFrame() {
    RunFirePatterns();
    AgeShotGroups();
    DrawBullets();
  }

  // Patterns and clock only: nothing is culled or released.
  static void PatternFrame() {
    RunFirePatterns();
    AgeShotGroups();
  }

};

inline std::vector<platform::CallRecord> Draws() { return CallsOf("DrawImageRotated"); }

// Shot-sound starts logged since the log was last cleared.
inline int ShotSounds() {
  int n = 0;
  for (const auto& c : CallsOf("StartSound"))
    if (IntArg(c, "handle") == shotSoundHandle) ++n;
  return n;
}
