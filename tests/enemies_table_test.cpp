// The enemy table: spawns, fire requests, the movement dispatch, drawing,
// the cull and the explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/files.h"
#include "support/game_test.h"

namespace {

// Checks the enemy table through its global state. Tests fill records directly, through PlaceEnemy
// or through the game's own steps, run a step such as SpawnEnemy, FireShotGroup, MoveEnemies or
// DrawEnemies, and read the records back. Drawing does more than show images: it also culls,
// clears the hit flash and advances explosions. On the headless platform the call log tells which
// image was drawn, where and at what angle; tests that rest on that log skip elsewhere, while
// others leave out just those checks.
class EnemyTable : public HeadlessGameTest {
 protected:
  static bool Headless() { return platform::IsHeadless(); }
};

TEST_F(EnemyTable, SpawnWritesItsFieldsAndLeavesTheGroups) {
  if (!Headless()) GTEST_SKIP() << "needs the headless platform";
  ScratchFolder folder;
  WritePlainImage(folder / "enemy.png", 45, 30);
  // The normal image is a real 45 by 30 file because width, height and radius are expected to come
  // from it; the hit image can be a bare number.
  enemyImages[3][0] = LoadImageFile((folder / "enemy.png").c_str());
  enemyImages[3][1] = 4321;
  Enemy& en = enemies[7];
  // Stale values from an earlier use of the record: the spawn must reset the enemy's own fields,
  // while a group in use keeps its pattern and bullets.
  en.age = 99;
  en.dying = 1;
  en.hitFlash = 1;
  en.explodeTimer = 17;
  en.facing = 2.0;
  en.groups[0].inUse = 1;
  en.groups[0].pattern = 12;
  en.groups[0].bullets[3].active = 1;

  SpawnEnemy(7, 3, 15, 6, 200.0, -10.0);

  EXPECT_EQ(en.x, 200.0);
  EXPECT_EQ(en.y, -10.0);
  EXPECT_EQ(en.type, 3);
  EXPECT_EQ(en.hp, 15);
  EXPECT_EQ(en.movePattern, 6);
  EXPECT_EQ(en.alive, 1);
  EXPECT_EQ(en.age, 0);
  EXPECT_EQ(en.dying, 0);
  EXPECT_EQ(en.hitFlash, 0);
  EXPECT_EQ(en.explodeTimer, 0);
  EXPECT_EQ(en.facing, 0.0);
  EXPECT_EQ(en.imageNormal, enemyImages[3][0]);
  EXPECT_EQ(en.imageHit, 4321);
  EXPECT_EQ(en.width, 45);
  EXPECT_EQ(en.height, 30);
  // (45 / 2) * 80 / 100 in integers: 17, where 45 * 0.4 would give 18.
  EXPECT_EQ(en.radius, 17);
  EXPECT_EQ(en.groups[0].inUse, 1);
  EXPECT_EQ(en.groups[0].pattern, 12);
  EXPECT_EQ(en.groups[0].bullets[3].active, 1);
}

TEST_F(EnemyTable, RecordIsFreeOnlyWhenNotAliveAndEveryGroupFree) {
  struct Case {
    int alive;
    int busyGroup;  // -1: none
    bool free;
  };
  const Case cases[] = {
      {0, -1, true}, {1, -1, false}, {0, 0, false}, {0, 69, false}, {1, 69, false}};
  for (const Case& c : cases) {
    Enemy en{};
    en.alive = c.alive;
    en.dying = 1;  // a finished explosion does not hold the record
    if (c.busyGroup >= 0) en.groups[c.busyGroup].inUse = 1;
    EXPECT_EQ(IsEnemyRecordFree(en), c.free) << "alive " << c.alive << " group " << c.busyGroup;
  }
}

TEST_F(EnemyTable, FireRequestTakesTheLowestFreeGroupAndKeepsItsOldContents) {
  Enemy& en = enemies[4];
  en.groups[0].inUse = 1;
  en.groups[0].pattern = 7;
  en.groups[1].inUse = 1;
  en.groups[1].pattern = 8;
  ShotGroup& g = en.groups[2];
  // Leftovers in a free group: the request resets age from 55 to 0 but keeps angles, centres and
  // bullets, so a starting pattern cannot count on finding zeros there.
  g.age = 55;
  g.angles[5] = 1.25;
  g.centreX[6] = 3.5;
  g.bullets[7].x = 33.0;
  g.bullets[7].heading = 0.75;
  player->x = 250.0;
  player->y = 420.0;

  FireShotGroup(4, 10.5, 20.25, 9, 3);

  EXPECT_EQ(g.inUse, 1);
  EXPECT_EQ(g.pattern, 9);
  EXPECT_EQ(g.colour, 3);
  EXPECT_EQ(g.age, 0);
  EXPECT_EQ(g.originX, 10.5);
  EXPECT_EQ(g.originY, 20.25);
  EXPECT_EQ(g.targetX, 250.0);
  EXPECT_EQ(g.targetY, 420.0);
  EXPECT_EQ(g.angles[5], 1.25);
  EXPECT_EQ(g.centreX[6], 3.5);
  EXPECT_EQ(g.bullets[7].x, 33.0);
  EXPECT_EQ(g.bullets[7].heading, 0.75);
  EXPECT_EQ(en.groups[0].pattern, 7);
  EXPECT_EQ(en.groups[1].pattern, 8);
  EXPECT_EQ(en.groups[3].inUse, 0);

  // The next request goes to the next free one; a freed low group is reused first.
  FireShotGroup(4, 0.0, 0.0, 10, 4);
  EXPECT_EQ(en.groups[3].pattern, 10);
  en.groups[1].inUse = 0;
  // Groups 0, 2 and 3 are busy here, so the freed group 1 is the lowest free one and wins over
  // group 4.
  FireShotGroup(4, 0.0, 0.0, 11, 5);
  EXPECT_EQ(en.groups[1].pattern, 11);
  EXPECT_EQ(en.groups[4].inUse, 0);
}

TEST_F(EnemyTable, FireRequestWithEveryGroupBusyIsDropped) {
  for (int e : {4, 99}) {
    for (ShotGroup& g : enemies[e].groups) {
      g.inUse = 1;
      g.pattern = 5;
      g.originX = 1.0;
    }
    FireShotGroup(e, 77.0, 88.0, 9, 3);
    for (const ShotGroup& g : enemies[e].groups) {
      EXPECT_EQ(g.pattern, 5);
      EXPECT_EQ(g.originX, 1.0);
    }
  }
  EXPECT_EQ(enemies[5].groups[0].inUse, 0);
  EXPECT_EQ(enemies[5].groups[0].pattern, 0);
}

TEST_F(EnemyTable, DispatchMovesOnlyLiveEnemiesByTheirCode) {
  struct Case {
    int movePattern;
    int alive, dying;
    double dx, dy;
  };
  // Codes 0, 24 and -3 leave a live enemy where it is. Codes 1 and 21 appear a second time, with
  // dying set or alive clear, to show that the state blocks a move that would otherwise happen.
  const Case cases[] = {
      {1, 1, 0, 0.0, 1.5}, {20, 1, 0, -4.0, 0.0}, {21, 1, 0, 4.0, 0.0},
      {0, 1, 0, 0.0, 0.0}, {24, 1, 0, 0.0, 0.0},  {-3, 1, 0, 0.0, 0.0},
      {1, 1, 1, 0.0, 0.0}, {21, 0, 0, 0.0, 0.0},  {3, 1, 0, 3.0, 3.0},
  };
  int e = 0;
  for (const Case& c : cases) {
    Enemy& en = enemies[e++];
    en.movePattern = c.movePattern;
    en.alive = c.alive;
    en.dying = c.dying;
    en.age = 1;
    en.x = 300.0;
    en.y = 100.0;
  }
  MoveEnemies();
  e = 0;
  for (const Case& c : cases) {
    const Enemy& en = enemies[e++];
    EXPECT_EQ(en.x, 300.0 + c.dx) << "code " << c.movePattern;
    EXPECT_EQ(en.y, 100.0 + c.dy) << "code " << c.movePattern;
  }
}

// The play frame's enemy steps, in their order.
void EnemyFrame() {
  // Moving before StepStage keeps a fresh spawn at its start position for one frame, and drawing
  // after it shows the spawn at once. The timer advances last, so the first StepStage sees the
  // value the test has set.
  MoveEnemies();
  StepStage();
  DrawEnemies();
  stageTimer += 1;
}

TEST_F(EnemyTable, SpawnIsDrawnInItsFrameAndFirstMovedNextFrameWithAgeOne) {
  stage = 1;
  stageTimer = 70;  // the stage's first spawn: type 0, script 3, at (120, -10)
  platform::ClearCallLog();
  EnemyFrame();
  const Enemy& en = enemies[0];
  ASSERT_EQ(en.alive, 1);
  EXPECT_EQ(en.x, 120.0);
  EXPECT_EQ(en.y, -10.0);
  EXPECT_EQ(en.age, 1);
  if (Headless()) {
    auto draws = CallsOf("DrawImageRotated");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(IntArg(draws[0], "x"), 120);
    EXPECT_EQ(IntArg(draws[0], "y"), -10);
  }

  EnemyFrame();
  EXPECT_EQ(en.x, 123.0);
  EXPECT_EQ(en.y, -7.0);
  // Script 3 requests at a multiple of 30: its 30th run sees age 30.
  int frames = 2;
  // Frame 1 only spawns, so run n of the script falls in frame n + 1, and age 30 is reached in
  // frame 31. The limit of 100 ends the loop if no request comes.
  while (en.groups[0].inUse == 0 && frames < 100) {
    EnemyFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 31);
  // The origin includes the move of the same run: 30 moves of 3 give (210, 80), so the script
  // moves first and requests afterwards.
  EXPECT_EQ(en.groups[0].originX, 120.0 + 30 * 3.0);
  EXPECT_EQ(en.groups[0].originY, -10.0 + 30 * 3.0);
}

TEST_F(EnemyTable, CullIsStrictAtEachEdge) {
  // Width 41 and height 31 are odd: the sides use the half width in doubles,
  // the bottom the integer half height (15), the top the full height.
  struct Case {
    double x, y;
    bool culled;
  };
  // The paired rows put one value on the limit and one just past it, in quarters and halves that
  // doubles hold exactly. The last row would be culled if the top used the half height: -50 + 15 +
  // 30 = -5, whereas -50 + 31 + 30 = 11.
  const Case cases[] = {
      {120.0, 240.0, false}, {520.0, 240.0, false}, {300.0, -10.0, false},
      {89.5, 240.0, false},  {89.25, 240.0, true},   // 140 - 20.5 - 30
      {550.5, 240.0, false}, {550.75, 240.0, true},  // 20.5 + 500 + 30
      {300.0, 525.0, false}, {300.0, 525.25, true},  // 525 - 15 - 30 = 480
      {300.0, -61.0, false}, {300.0, -61.5, true},   // -61 + 31 + 30 = 0
      {300.0, -50.0, false},
  };
  int e = 0;
  for (const Case& c : cases) PlaceEnemy(e++, {.x = c.x, .y = c.y, .width = 41, .height = 31});
  // A dying enemy far outside is never culled.
  PlaceEnemy(e, {.x = -500.0, .y = 900.0, .width = 41, .height = 31});
  // e now equals the number of cases, so this record follows theirs and the checking loop below
  // ends on it again.
  enemies[e].dying = 1;
  DrawEnemies();
  e = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(enemies[e].alive, c.culled ? 0 : 1) << "at (" << c.x << ", " << c.y << ")";
    ++e;
  }
  EXPECT_EQ(enemies[e].alive, 1);
  if (Headless()) {
    // Culled enemies are still drawn in the frame that removes them, and the dying one draws an
    // explosion image, hence one call per placed record.
    EXPECT_EQ(CallsOf("DrawImageRotated").size(), std::size(cases) + 1);
  }
}

TEST_F(EnemyTable, FacingAndHitFlashShowForOneDrawnFrame) {
  if (!Headless()) GTEST_SKIP() << "needs the headless platform";
  player->x = 400.0;
  player->y = 100.0;
  // A small one turns toward the ship, to its right; a boss is never turned.
  PlaceEnemy(0, {.x = 300.9, .y = 100.0, .type = 0, .width = 20, .height = 20});
  PlaceEnemy(1, {.x = 250.0, .y = -9.7, .type = 8, .width = 20, .height = 20});
  for (int e : {0, 1}) {
    enemies[e].imageNormal = 100 + e;
    enemies[e].imageHit = 200 + e;
    enemies[e].hitFlash = 1;
  }
  DrawEnemies();
  DrawEnemies();
  auto draws = CallsOf("DrawImageRotated");
  // Two frames of two enemies: draws 0 and 1 use the hit images, and drawing clears the flash, so
  // draws 2 and 3 use the normal ones.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(IntArg(draws[0], "handle"), 200);
  EXPECT_EQ(IntArg(draws[0], "x"), 300);
  EXPECT_EQ(DoubleArg(draws[0], "angle"), std::atan2(0.0, 400.0 - 300.9) - StoredPiOver2);
  EXPECT_EQ(IntArg(draws[1], "handle"), 201);
  // Conversion to int truncates toward zero: -9.7 becomes -9, where rounding down would give -10.
  EXPECT_EQ(IntArg(draws[1], "y"), -9);
  EXPECT_EQ(DoubleArg(draws[1], "angle"), 0.0);
  EXPECT_EQ(IntArg(draws[2], "handle"), 100);
  EXPECT_EQ(IntArg(draws[3], "handle"), 101);
  // The drawn angle is facing minus a quarter turn. The ship lies straight to the right of enemy
  // 0, so its facing is 0; the boss gets a quarter turn, which is drawn as angle 0.
  EXPECT_EQ(enemies[0].facing, 0.0);
  EXPECT_EQ(enemies[1].facing, StoredPiOver2);
}

TEST_F(EnemyTable, ExplosionEndsOnItsTwentyFifthDrawnFrame) {
  PlaceEnemy(0, {.x = 300.0, .y = 100.0, .type = 2, .width = 20, .height = 20});
  enemies[0].dying = 1;
  enemies[0].explodeTimer = 0;
  for (int frame = 1; frame <= 24; ++frame) {
    DrawEnemies();
    ASSERT_EQ(enemies[0].alive, 1) << "frame " << frame;
  }
  DrawEnemies();
  // DrawEnemies itself advances explodeTimer, so an explosion runs on drawn frames and not on
  // moves. dying stays 1 after the end, until a later SpawnEnemy clears it.
  EXPECT_EQ(enemies[0].alive, 0);
  EXPECT_EQ(enemies[0].explodeTimer, 25);
  EXPECT_EQ(enemies[0].dying, 1);
}

TEST_F(EnemyTable, ExplosionImagesByType) {
  if (!Headless()) GTEST_SKIP() << "needs the headless platform";
  for (int i = 0; i < 6; ++i) {
    smallExplosionImages[i] = 1000 + i;
    explosionImages[i] = 2000 + i;
  }
  for (int i = 0; i < 9; ++i) bigExplosionImages[i] = 3000 + i;
  const std::vector<int> small = {5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  const std::vector<int> big = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                6, 5, 5, 4, 4, 5, 5, 6, 6, 7, 7, 8};
  struct Case {
    int type;
    int base;
    const std::vector<int>& frames;
  };
  // The handle bases keep the image sets apart: 2003 can only be explosionImages[3]. The two
  // smaller sets share one sequence of 22 images, so three of the 25 frames draw nothing, while
  // the big one draws in all 25.
  const Case cases[] = {{0, 1000, small}, {4, 1000, small}, {5, 2000, small},
                        {6, 2000, small}, {7, 3000, big},   {9, 3000, big}};
  for (const Case& c : cases) {
    PlaceEnemy(0, {.x = 310.0, .y = 120.0, .type = c.type, .width = 20, .height = 20});
    enemies[0].dying = 1;
    enemies[0].explodeTimer = 0;
    platform::ClearCallLog();
    for (int frame = 0; frame < 25; ++frame) DrawEnemies();
    auto draws = CallsOf("DrawImageRotated");
    ASSERT_EQ(draws.size(), c.frames.size()) << "type " << c.type;
    for (std::size_t k = 0; k < draws.size(); ++k) {
      EXPECT_EQ(IntArg(draws[k], "handle"), c.base + c.frames[k])
          << "type " << c.type << " draw " << k;
      EXPECT_EQ(DoubleArg(draws[k], "angle"), 0.0);
    }
    EXPECT_EQ(enemies[0].alive, 0);
  }
}

}  // namespace
