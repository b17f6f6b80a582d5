#include <climits>
#include <cmath>

#include "support/bullets_fixture.h"

namespace {

using ShotGroups = BulletsTest;

TEST_F(ShotGroups, PatternFirstRunsAtAgeZeroAndIsDrawnAtAgeOne) {
  // Pattern 2 creates bullet k at age 5k, so bullet 1 shows which age a call saw.
  ShotGroup& group = RequestGroup(5, 0, 2, 0, 330, 100, 330, 400);
  BulletFrame();
  EXPECT_EQ(group.age, 1);
  EXPECT_EQ(group.bullets[0].active, 1);
  const auto first = CallsOf("DrawImageRotated");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(IntArg(first[0], "y"), 104);  // created and moved once before its first draw

  for (int frame = 2; frame <= 20; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    platform::ClearCallLog();
    BulletFrame();
    EXPECT_EQ(group.age, frame);
    EXPECT_EQ(group.bullets[1].active, frame >= 6 ? 1 : 0);
    // Frame n draws with age n: the second image from age 20.
    const auto draws = CallsOf("DrawImageRotated");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(IntArg(draws[0], "handle"), BulletHandle(frame < 20 ? "img/enemy/enemyShot0_0.png"
                                                                  : "img/enemy/enemyShot0_1.png"));
  }
}

TEST_F(ShotGroups, DispatchRunsEachPatternOfOneToTenOnItsGroup) {
  // Every one of them creates bullet 0 on its first call; a neighbour group
  // with another pattern must stay untouched.
  for (int pattern = 1; pattern <= 10; ++pattern) {
    SCOPED_TRACE(testing::Message() << "pattern " << pattern);
    ShotGroup& group = RequestGroup(pattern, 3, pattern, 0);
    RunFirePatterns();
    EXPECT_EQ(group.bullets[0].active, 1);
    EXPECT_EQ(enemies[pattern].groups[2].bullets[0].active, 0);
    EXPECT_EQ(enemies[pattern].groups[4].bullets[0].active, 0);
    group.inUse = 0;
  }
}

TEST_F(ShotGroups, PatternOutsideTheTableRunsNothingAndIsFreedThatFrame) {
  for (int pattern : {0, 28, -1, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(testing::Message() << "pattern " << pattern);
    ShotGroup& group = RequestGroup(7, 0, pattern, 0);
    group.bullets[0].x = 55;
    RunFirePatterns();
    AgeShotGroups();
    EXPECT_EQ(group.age, 1);
    for (const Bullet& b : group.bullets) ASSERT_EQ(b.active, 0);
    EXPECT_EQ(group.bullets[0].x, 55);
    DrawBullets();
    EXPECT_EQ(group.inUse, 0);
  }
}

TEST_F(ShotGroups, ClockAgesOnlyGroupsInUse) {
  ShotGroup& running = RequestGroup(0, 0, 0, 0);
  running.age = 41;
  ShotGroup& free = enemies[0].groups[1];
  free.age = 9;
  ShotGroup& last = RequestGroup(99, 69, 0, 0);
  AgeShotGroups();
  EXPECT_EQ(running.age, 42);
  EXPECT_EQ(free.age, 9);
  EXPECT_EQ(last.age, 1);
}

TEST_F(ShotGroups, PausedFramesDrawAndFinishBurstsButFreezeTheRest) {
  ShotGroup& flying = RequestGroup(2, 0, 1, 0, 330, 100, 330, 400);
  ShotGroup& bursting = RequestGroup(2, 1, 1, 3, 330, 100, 330, 400);
  for (int i = 0; i < 19; ++i) BulletFrame();
  bursting.bullets[0].cancelled = 1;
  BulletFrame();  // cancelled before this frame's draw: burst frame 0 shown
  const double y = flying.bullets[0].y;
  const double burstY = bursting.bullets[0].y;
  EXPECT_EQ(flying.age, 20);

  // While paused only the drawing runs.
  for (int frame = 2; frame <= 16; ++frame) {
    platform::ClearCallLog();
    DrawBullets();
    EXPECT_EQ(flying.age, 20);
    EXPECT_EQ(flying.bullets[0].y, y);
    EXPECT_EQ(bursting.bullets[0].y, burstY);
    const auto draws = CallsOf("DrawImageRotated");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(IntArg(draws[0], "handle"), BulletHandle("img/enemy/enemyShot0_1.png"));
    EXPECT_EQ(IntArg(draws[1], "handle"), BurstHandle("red", (frame - 1) / 4));
  }
  DrawBullets();
  EXPECT_EQ(bursting.inUse, 0);
  EXPECT_EQ(flying.inUse, 1);

  // After the pause the pattern goes on from the age it had.
  BulletFrame();
  EXPECT_EQ(flying.age, 21);
  EXPECT_DOUBLE_EQ(flying.bullets[0].y, y + 4 * std::sin(flying.angles[0]));
}

TEST_F(ShotGroups, CancelledBulletsKeepMovingWhileTheyBurst) {
  ShotGroup& group = RequestGroup(0, 0, 7, 0, 330, 100, 330, 400);
  BulletFrame();
  Bullet& b = group.bullets[0];
  b.cancelled = 1;
  const double y = b.y;
  BulletFrame();
  EXPECT_DOUBLE_EQ(b.y, y + 4 * std::sin(group.angles[0]));
  EXPECT_EQ(b.burstFrame, 1);
}

}  // namespace
