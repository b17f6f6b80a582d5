/*
 * Checks how DrawBullets picks image, angle and place for a bullet, and how it frees bullets and
 * groups on the way. The tests skip the patterns: they request a group, set its age by hand and
 * place bullets directly, then read the logged draw calls. The age and the look choose the
 * picture, and in spinning looks the pattern decides whose pace counts. A bullet leaves by
 * crossing the bounds or by finishing its burst, and a group is released once no active bullet is
 * left in it.
 */
#include <climits>

#include "shell/stored_pi.h"
#include "support/bullets_fixture.h"

namespace {

using BulletDrawing = BulletsTest;

// The one draw of this call, checked for place and the fixed arguments.
platform::CallRecord OnlyDraw(int x, int y) {
  const auto draws = CallsOf("DrawImageRotated");
  EXPECT_EQ(draws.size(), 1u);
  // The check above does not stop the test, so this keeps an empty list from being indexed.
  if (draws.empty()) return {};
  const auto& d = draws[0];
  EXPECT_EQ(IntArg(d, "x"), x);
  EXPECT_EQ(IntArg(d, "y"), y);
  EXPECT_EQ(DoubleArg(d, "scale"), 1.0);
  EXPECT_EQ(IntArg(d, "transparent"), 1);
  EXPECT_EQ(IntArg(d, "mirror"), 0);
  return d;
}

// The cycle lasts 80 frames in four parts of 20, showing images 0, 1, 0, 2. Age 100 is 20 into the
// second round and shows image 1; age 140 is 60 into it and shows image 2.
TEST_F(BulletDrawing, CyclingLooksShowFrames0102ByTwentyFrames) {
  struct Case {
    int look, age;
    const char* file;
  } cases[] = {
      {0, 1, "img/enemy/enemyShot0_0.png"},  {0, 19, "img/enemy/enemyShot0_0.png"},
      {0, 20, "img/enemy/enemyShot0_1.png"}, {0, 39, "img/enemy/enemyShot0_1.png"},
      {0, 40, "img/enemy/enemyShot0_0.png"}, {0, 59, "img/enemy/enemyShot0_0.png"},
      {0, 60, "img/enemy/enemyShot0_2.png"}, {0, 79, "img/enemy/enemyShot0_2.png"},
      {0, 80, "img/enemy/enemyShot0_0.png"}, {0, 100, "img/enemy/enemyShot0_1.png"},
      {1, 25, "img/enemy/enemyShot1_1.png"}, {3, 45, "img/enemy/enemyShot3_0.png"},
      {4, 61, "img/enemy/enemyShot4_2.png"}, {5, 140, "img/enemy/enemyShot5_2.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.look << " age " << c.age);
    ShotGroup& group = RequestGroup(0, 0, 0, c.look);
    group.age = c.age;
    PlaceBullet(group, 7, 300.75, 200.25, 0.0);
    platform::ClearCallLog();
    DrawBullets();
    // Positions are cut to whole pixels, not rounded: 300.75 is drawn at 300.
    const auto d = OnlyDraw(300, 200);
    EXPECT_EQ(IntArg(d, "handle"), BulletHandle(c.file));
    EXPECT_EQ(DoubleArg(d, "angle"), 0.0 - StoredPiOver2);
  }
}

// The step is age / pace % 9 + 1, in whole numbers, so it runs from 1 to 9. With pace 4, age 35
// gives 8 + 1 = 9 and age 36 wraps back to 1. Patterns 23 and 24 use a pace of 6 whatever the
// bullet's divisor, so age 12 gives step 3 even with divisor 0. A pace of 0 or less has to be
// caught before the division: 0 cannot divide, and INT_MIN / -1 overflows.
TEST_F(BulletDrawing, SpinningLooksStepByOwnPaceOrEverySixFramesForRotatingRings) {
  // clang-format off
  struct Case {
    int pattern, look, divisor, age, step;
  } cases[] = {
      {8, 6, 4, 0, 1},     {8, 6, 4, 3, 1},     {8, 6, 4, 4, 2},    {8, 7, 4, 7, 2},
      {8, 8, 4, 32, 9},    {8, 9, 4, 35, 9},    {8, 6, 4, 36, 1},   {26, 7, 14, 13, 1},
      {26, 7, 14, 14, 2},  {23, 6, 4, 5, 1},    {23, 6, 4, 6, 2},   {24, 8, 14, 53, 9},
      {24, 9, 4, 54, 1},
      // A pace of 0 or less never comes from the patterns: it stays on step 1.
      {8, 6, 0, 0, 1},     {8, 6, 0, 57, 1},    {3, 9, 0, 200, 1},  {8, 7, -1, INT_MIN, 1},
      {8, 7, -3, 40, 1},   {24, 6, 0, 12, 3},
  };
  // clang-format on
  const double heading = 0.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "pattern " << c.pattern << " divisor " << c.divisor << " age " << c.age);
    ShotGroup& group = RequestGroup(1, 3, c.pattern, c.look);
    group.age = c.age;
    PlaceBullet(group, 0, 250, 260, heading).spinDivisor = c.divisor;
    platform::ClearCallLog();
    DrawBullets();
    const auto d = OnlyDraw(250, 260);
    EXPECT_EQ(IntArg(d, "handle"), bulletHandleBase + 12 + c.look);
    // Each step turns back a ninth of a circle from the heading; the quarter turn of the other
    // looks is not applied here.
    EXPECT_DOUBLE_EQ(DoubleArg(d, "angle"), heading - StoredTwoPiOver9 * c.step);
  }
}

TEST_F(BulletDrawing, BulletsOfOneGroupSpinEachAtItsOwnPace) {
  ShotGroup& group = RequestGroup(0, 0, 8, 6);
  // One shared age, three paces: 12 / 4 + 1 = 4, 12 / 13 + 1 = 1 and 12 / 6 + 1 = 3.
  group.age = 12;
  PlaceBullet(group, 0, 200, 200).spinDivisor = 4;   // step 4
  PlaceBullet(group, 1, 200, 200).spinDivisor = 13;  // step 1
  PlaceBullet(group, 2, 200, 200).spinDivisor = 6;   // step 3
  DrawBullets();
  const auto draws = CallsOf("DrawImageRotated");
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_DOUBLE_EQ(DoubleArg(draws[0], "angle"), -StoredTwoPiOver9 * 4);
  EXPECT_DOUBLE_EQ(DoubleArg(draws[1], "angle"), -StoredTwoPiOver9 * 1);
  EXPECT_DOUBLE_EQ(DoubleArg(draws[2], "angle"), -StoredTwoPiOver9 * 3);
}

TEST_F(BulletDrawing, FixedLooksTurnTheHeadingBackAQuarter) {
  struct Case {
    int look;
    double heading;
    const char* file;
  } cases[] = {
      {10, 0.0, "img/enemy/enemyShot10_0.png"}, {11, 0.0, "img/enemy/enemyShot11_0.png"},
      {12, 2.0, "img/enemy/enemyShot12_0.png"}, {13, -1.0, "img/enemy/enemyShot13_0.png"},
      {2, 3.0, "img/enemy/enemyShot2_0.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "look " << c.look);
    ShotGroup& group = RequestGroup(2, 0, 23, c.look);  // a rotating-ring pattern: no spin here
    // In a spinning look, pattern 23 would be on step 2 at this age, so a spin applied by mistake
    // would show in the angle.
    group.age = 7;
    PlaceBullet(group, 399, 140, 480, c.heading);
    platform::ClearCallLog();
    DrawBullets();
    const auto d = OnlyDraw(140, 480);
    EXPECT_EQ(IntArg(d, "handle"), BulletHandle(c.file));
    EXPECT_EQ(DoubleArg(d, "angle"), c.heading - StoredPiOver2);
  }
}

// The field runs from 120 to 520 across and -20 to 500 down, edges included. The test is on the
// exact position, not the drawn pixel: 520.1 is drawn at 520 like the kept bullet there, yet it is
// culled. The cut goes toward zero, so -20.1 is drawn at -20.
TEST_F(BulletDrawing, DrawingBoundsKeepTheEdgesAndFreeWhatPassesThem) {
  // clang-format off
  struct Case {
    double x, y;
    bool kept;
    int drawX, drawY;
  } cases[] = {
      {120, 200, true, 120, 200},       {520, 200, true, 520, 200},
      {300, -20, true, 300, -20},       {300, 500, true, 300, 500},
      {119.9, 200, false, 119, 200},    {520.1, 200, false, 520, 200},
      {300, -20.1, false, 300, -20},    {300, 500.1, false, 300, 500},
      {-3000.5, 9000.5, false, -3000, 9000},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    ShotGroup& group = RequestGroup(4, 1, 0, 11);
    Bullet& b = PlaceBullet(group, 3, c.x, c.y);
    platform::ClearCallLog();
    DrawBullets();
    OnlyDraw(c.drawX, c.drawY);  // drawn once, also where it is culled
    EXPECT_EQ(b.active, c.kept ? 1 : 0);
    // The only bullet takes the group with it in the same call.
    EXPECT_EQ(group.inUse, c.kept ? 1 : 0);

    // A second call shows that a kept bullet is drawn again and a culled one stays gone.
    platform::ClearCallLog();
    DrawBullets();
    EXPECT_EQ(CallsOf("DrawImageRotated").size(), c.kept ? 1u : 0u);
    // Kept cases are cleared by hand, so that the next case again finds a single bullet to draw.
    group.inUse = 0;
    b.active = 0;
  }
}

// A cancelled bullet is exempt from culling and no longer spins. Frames 1 to 4 show burst image 0,
// and frames 13 to 16 image 3.
TEST_F(BulletDrawing, CancelledBulletBurstsFourFramesPerImageWhereverItIsThenEnds) {
  // Far outside the bounds, spinning look 7: bursts in blue at heading - pi/2.
  ShotGroup& group = RequestGroup(6, 2, 8, 7);
  Bullet& b = PlaceBullet(group, 10, -500.5, 900.5, 0.5);
  b.spinDivisor = 4;
  b.cancelled = 1;
  for (int frame = 1; frame <= 16; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    platform::ClearCallLog();
    DrawBullets();
    const auto d = OnlyDraw(-500, 900);
    EXPECT_EQ(IntArg(d, "handle"), BurstHandle("blue", (frame - 1) / 4));
    EXPECT_EQ(DoubleArg(d, "angle"), 0.5 - StoredPiOver2);
    EXPECT_EQ(b.active, 1);
    // The count goes up after the draw, so the image shown in a call comes from the count before
    // it.
    EXPECT_EQ(b.burstFrame, frame);
  }
  platform::ClearCallLog();
  DrawBullets();  // the 17th frame: freed undrawn, and its group with it
  EXPECT_TRUE(CallsOf("DrawImageRotated").empty());
  EXPECT_EQ(b.active, 0);
  EXPECT_EQ(group.inUse, 0);
}

TEST_F(BulletDrawing, EachLookBurstsInItsFamily) {
  const char* families[14] = {"blue", "green", "pink",  "red", "purple", "orange", "pink",
                              "blue", "red",   "green", "red", "blue",   "green",  "pink"};
  for (int look = 0; look < 14; ++look) {
    SCOPED_TRACE(testing::Message() << "look " << look);
    ShotGroup& group = RequestGroup(0, look, 0, look);
    Bullet& b = PlaceBullet(group, 0, 300, 300);
    b.cancelled = 1;
    // Eight frames in, at four frames an image, puts the burst on image 2.
    b.burstFrame = 8;
    platform::ClearCallLog();
    DrawBullets();
    EXPECT_EQ(IntArg(OnlyDraw(300, 300), "handle"), BurstHandle(families[look], 2));
    b.active = 0;
    group.inUse = 0;
  }
}

// A look outside 0 to 13 has no image to index, even at the ends of the int range, so it must skip
// the draw without skipping the bookkeeping.
TEST_F(BulletDrawing, UnknownLookDrawsNothingButStillCullsAndBursts) {
  for (int look : {14, -1, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(testing::Message() << "look " << look);
    ShotGroup& group = RequestGroup(9, 0, 0, look);
    group.age = 30;
    Bullet& inside = PlaceBullet(group, 0, 300, 300);
    Bullet& outside = PlaceBullet(group, 1, 100, 300);
    Bullet& bursting = PlaceBullet(group, 2, 300, 300);
    bursting.cancelled = 1;
    platform::ClearCallLog();
    // Sixteen calls use up the burst without ending it; the bullet is freed by the call after
    // that.
    for (int frame = 1; frame <= 16; ++frame) DrawBullets();
    EXPECT_TRUE(CallsOf("DrawImageRotated").empty());
    EXPECT_EQ(inside.active, 1);
    EXPECT_EQ(outside.active, 0);
    EXPECT_EQ(bursting.active, 1);
    EXPECT_EQ(bursting.burstFrame, 16);
    // Freed by hand, as it would otherwise stay in the field and hold the group in use.
    inside.active = 0;
    DrawBullets();
    EXPECT_EQ(bursting.active, 0);
    EXPECT_EQ(group.inUse, 0);
  }
}

// The bullets are placed in nearly the reverse of the expected order, so the draws can only match
// if the walk goes by index: enemy first, then group, then slot. Within enemy 0's group 0, slot 2
// comes before slot 399.
TEST_F(BulletDrawing, WalksEnemiesThenGroupsThenBullets) {
  PlaceBullet(RequestGroup(1, 0, 0, 10), 5, 301, 200);
  PlaceBullet(RequestGroup(0, 1, 0, 10), 0, 201, 200);
  PlaceBullet(RequestGroup(0, 0, 0, 10), 399, 201, 100);
  PlaceBullet(enemies[0].groups[0], 2, 150, 100);
  enemies[0].alive = 0;  // groups outlive their enemy
  DrawBullets();
  const auto draws = CallsOf("DrawImageRotated");
  ASSERT_EQ(draws.size(), 4u);
  const int expected[4][2] = {{150, 100}, {201, 100}, {201, 200}, {301, 200}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(IntArg(draws[i], "x"), expected[i][0]);
    EXPECT_EQ(IntArg(draws[i], "y"), expected[i][1]);
  }
}

// A group released during the walk must not disturb its neighbours. One group loses its bullet in
// this call, one never had any, and the running one between them stays.
TEST_F(BulletDrawing, FinishedGroupsOnBothSidesOfARunningOneAreReleasedTogether) {
  ShotGroup& before = RequestGroup(3, 0, 1, 0);
  ShotGroup& running = RequestGroup(3, 1, 1, 0);
  ShotGroup& after = RequestGroup(3, 2, 1, 0);
  // The last group of the last enemy, to show that the walk reaches the end of the table.
  ShotGroup& lastOfTable = RequestGroup(99, 69, 1, 0);
  PlaceBullet(before, 0, 100, 100);  // culled this call
  PlaceBullet(running, 399, 300, 300);
  Bullet& ending = PlaceBullet(lastOfTable, 17, 300, 300);
  ending.cancelled = 1;
  // This call draws the last image and raises the count to 16, so the release comes one call
  // later.
  ending.burstFrame = 15;  // its last burst step
  DrawBullets();
  EXPECT_EQ(before.inUse, 0);
  EXPECT_EQ(running.inUse, 1);
  EXPECT_EQ(after.inUse, 0);
  EXPECT_EQ(lastOfTable.inUse, 1);  // drew its last step this call
  DrawBullets();
  EXPECT_EQ(lastOfTable.inUse, 0);
  EXPECT_EQ(running.inUse, 1);
}

}  // namespace
