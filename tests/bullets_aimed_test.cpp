/*
 * Checks which bullets patterns 1 to 10 create, on which ages, and how those bullets aim and move.
 * Each test requests a group with a firing position and a target, then steps it call by call,
 * usually with PatternFrame; the first call sees age 0. Creation follows the group's clock, so the
 * loops count calls to land on a chosen age. Expected values come from a schedule table, from sums
 * done in the same order as the pattern so that they match exactly, or from numbers worked by
 * hand.
 */
#include <cmath>
#include <vector>

#include "bullets/patterns.h"
#include "shell/stored_pi.h"
#include "support/bullets_fixture.h"

namespace {

using AimedPatterns = BulletsTest;

// Bullets leave in waves of `perWave` every `period` frames from age 0.
struct Schedule {
  // Wave w leaves at age w * period and fills the slots from w * perWave on. Pattern 7 has ten
  // waves of 20, at ages 0 to 180, for 200 bullets.
  int pattern, period, perWave, waves;
  // True where every created bullet starts the shot sound, so a wave of 20 means 20 starts in one
  // call.
  bool sound;
  int Count() const { return perWave * waves; }
  // The bullets created by the call that sees `age`: [first, first + n).
  int FirstAt(int age, int& n) const {
    // Set before the early return, so that on an age without a wave the caller loops over an empty
    // range. For pattern 7, age 40 gives first 40 and n 20; age 200 would be wave 10, past the
    // last, and gives n 0.
    n = 0;
    if (age % period != 0 || age / period >= waves) return 0;
    n = perWave;
    return age / period * perWave;
  }
};

constexpr Schedule schedules[] = {
    {1, 1, 1, 1, false},   {2, 5, 1, 4, true},   {3, 1, 1, 15, true},   {4, 1, 1, 15, true},
    {5, 1, 1, 200, false}, {6, 5, 20, 2, false}, {7, 20, 20, 10, true}, {8, 1, 1, 240, false},
    {9, 1, 1, 200, false}, {10, 10, 3, 4, true},
};

TEST_F(AimedPatterns, CreateTheirNumbersOnTheirAgesFromTheFiringPosition) {
  for (const Schedule& s : schedules) {
    SCOPED_TRACE(testing::Message() << "pattern " << s.pattern);
    ShotGroup& group = RequestGroup(s.pattern, 0, s.pattern, 0, 330, 100, 400, 400);
    enemies[s.pattern].x = 50;  // the enemy's later place plays no part
    // The longest schedule, pattern 8, ends at age 239, so 260 calls would also show a bullet
    // created too late.
    for (int age = 0; age < 260; ++age) {
      // Taken before the call: afterwards a slot must be active if it already was or if this
      // call's wave covers it. PatternFrame culls nothing, so bullets that have left the field
      // still count as active here.
      std::vector<int> wasActive(BulletsPerGroup);
      for (int k = 0; k < BulletsPerGroup; ++k) wasActive[k] = group.bullets[k].active;
      platform::ClearCallLog();
      PatternFrame();
      int n;
      const int first = s.FirstAt(age, n);
      for (int k = 0; k < BulletsPerGroup; ++k) {
        const bool created = k >= first && k < first + n;
        ASSERT_EQ(group.bullets[k].active, wasActive[k] || created ? 1 : 0)
            << "bullet " << k << " age " << age;
      }
      for (int k = first; k < first + n; ++k) {
        EXPECT_EQ(group.bullets[k].cancelled, 0);
        EXPECT_EQ(group.bullets[k].burstFrame, 0);
      }
      // The log was cleared just before the call, so this counts the starts of this age alone.
      ASSERT_EQ(SoundStarts(shotSoundHandle), s.sound ? n : 0) << "age " << age;
    }
    for (int k = s.Count(); k < BulletsPerGroup; ++k) ASSERT_EQ(group.bullets[k].active, 0);
  }
}

TEST_F(AimedPatterns, NewBulletsStartFromTheFiringPosition) {
  // A bullet's first step is taken in its creation call, so undo it.
  ShotGroup& group = RequestGroup(0, 0, 10, 0, 330, 100, 330, 400);
  // Ages 0 to 20: the last call creates wave 2, slots 6 to 8, and moves it by its first 4 pixels.
  for (int i = 0; i <= 20; ++i) PatternFrame();
  for (int k = 6; k < 9; ++k) {
    EXPECT_NEAR(group.bullets[k].x - 4 * std::cos(group.angles[k]), 330, 1e-12);
    EXPECT_NEAR(group.bullets[k].y - 4 * std::sin(group.angles[k]), 100, 1e-12);
  }
}

TEST_F(AimedPatterns, StopCreatingOnceTheOwnerIsDyingExceptPatternOne) {
  for (const Schedule& s : schedules) {
    SCOPED_TRACE(testing::Message() << "pattern " << s.pattern);
    const int e = s.pattern;
    ShotGroup& group = RequestGroup(e, 0, s.pattern, 0);
    // Pattern 1 has its only bullet at age 0, so its owner is dying from the start to show that
    // the bullet still comes. The other owners live through the first wave and die after it.
    enemies[e].dying = s.pattern == 1 ? 1 : 0;
    PatternFrame();
    EXPECT_EQ(group.bullets[0].active, 1);
    enemies[e].dying = 1;
    const double y = group.bullets[0].y;
    for (int age = 1; age < 260; ++age) PatternFrame();
    // Slots from perWave on belong to wave 1 and later, which fall on ages when the owner is
    // already dying.
    for (int k = s.perWave; k < BulletsPerGroup; ++k) ASSERT_EQ(group.bullets[k].active, 0);
    EXPECT_GT(group.bullets[0].y, y);  // what is out flies on
  }
}

// Some patterns step each slot of their range, even slots not yet fired, while others skip
// inactive ones. The last slot of the range and the one after it get a made-up position: the first
// shows which kind the pattern is, the second that the range ends there.
TEST_F(AimedPatterns, SomeMoveEveryNumberOfTheirRangeOthersOnlyActiveBullets) {
  struct Case {
    int pattern, lastOfRange;
    bool movesAll;
  } cases[] = {
      {2, 3, true},   {3, 14, true},   {4, 14, true},   {5, 199, true},  {9, 199, true},
      {6, 39, false}, {7, 199, false}, {8, 239, false}, {10, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    ShotGroup& group = RequestGroup(c.pattern, 0, c.pattern, 0);
    for (int k : {c.lastOfRange, c.lastOfRange + 1}) {
      group.bullets[k].x = 1000;
      group.bullets[k].y = 1000;
      // The angle is set both in the bullet and in the group's array, so a step moves the slot
      // whichever of the two the pattern reads.
      group.bullets[k].angle = 1.0;
      group.angles[k] = 1.0;
    }
    PatternFrame();
    const Bullet& stale = group.bullets[c.lastOfRange];
    EXPECT_EQ(stale.active, 0);
    EXPECT_EQ(stale.x != 1000 || stale.y != 1000, c.movesAll);
    EXPECT_EQ(group.bullets[c.lastOfRange + 1].x, 1000);
    EXPECT_EQ(group.bullets[c.lastOfRange + 1].y, 1000);
  }
}

// Here frames counts calls, so a bullet created at age a has taken frames - a steps. Pattern 2's
// bullet 1 leaves at age 5 and after 8 calls has made 3 steps of 4 pixels, which is why it shares
// its end point with pattern 1's bullet 0 after 3 calls.
TEST_F(AimedPatterns, BulletPathsMatchHandComputedValues) {
  // From (330, 100); the player at the target all along.
  struct Case {
    int pattern, bullet, frames;
    double targetX, targetY, x, y;
  } cases[] = {
      {1, 0, 3, 430.0, 300.0, 335.36656314599952, 110.733126291999},
      {2, 1, 8, 430.0, 300.0, 335.36656314599952, 110.733126291999},
      {3, 0, 3, 430.0, 300.0, 334.81671842700024, 105.36656314599948},
      {3, 12, 14, 430.0, 300.0, 327.21114561800016, 103.57770876399965},
      {4, 0, 3, 430.0, 300.0, 325.18328157299976, 105.36656314599948},
      {4, 12, 14, 430.0, 300.0, 332.78885438199984, 103.57770876399965},
      // Straight below: mirror-image fans.
      {3, 0, 1, 330.0, 300.0, 332.5, 102},
      {3, 14, 15, 330.0, 300.0, 329, 102},
      {4, 0, 1, 330.0, 300.0, 327.5, 102},
      {4, 14, 15, 330.0, 300.0, 331, 102},
      {5, 3, 6, 430.0, 300.0, 330.97750892085446, 105.91983752392328},
      {5, 199, 201, 430.0, 300.0, 327.78521409721054, 103.3308742703388},
      {6, 25, 8, 430.0, 300.0, 321.95015179531828, 104.02491538812717},
      {7, 21, 23, 430.0, 300.0, 331.78717779093131, 111.86617021383064},
      {9, 0, 3, 430.0, 300.0, 332.83323470337052, 103.75659413822524},
      {9, 2, 64, 430.0, 300.0, 443.59698163792183, 183.80069598571879},
      {10, 5, 13, 430.0, 300.0, 340.01414354318547, 106.61187787973114},
  };
  int e = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " bullet " << c.bullet);
    // Each case takes the next enemy, so the bullets of earlier cases cannot end up in the group
    // being checked.
    ShotGroup& group = RequestGroup(e++, 0, c.pattern, 0, 330, 100, c.targetX, c.targetY);
    player->x = c.targetX;
    player->y = c.targetY;
    for (int i = 0; i < c.frames; ++i) PatternFrame();
    EXPECT_NEAR(group.bullets[c.bullet].x, c.x, 1e-9);
    EXPECT_NEAR(group.bullets[c.bullet].y, c.y, 1e-9);
  }
}

TEST_F(AimedPatterns, SpiralStreamAddsTheWidenedTenthOneBulletAtATime) {
  ShotGroup& group = RequestGroup(0, 0, 5, 0, 330, 100, 430, 300);
  for (int i = 0; i < 200; ++i) PatternFrame();
  double expected = std::atan2(200.0, 100.0);
  EXPECT_EQ(group.angles[0], expected);
  // Added up step by step because the comparison is exact: each addition rounds, and i * 0.1 would
  // round differently. The constant is the float 0.1 widened to double, not the double 0.1.
  for (int i = 1; i < 200; ++i) {
    expected = expected + 0.10000000149011612;
    ASSERT_EQ(group.angles[i], expected) << "bullet " << i;
  }
  EXPECT_NEAR(group.angles[199], 21.007149014327197, 1e-12);
}

TEST_F(AimedPatterns, SwayingStreamChainsInTheBulletAndSwaysByTheGroupClock) {
  ShotGroup& group = RequestGroup(0, 0, 9, 0, 330, 100, 430, 300);
  const double aim = std::atan2(200.0, 100.0);
  PatternFrame();
  EXPECT_EQ(group.bullets[0].angle, aim);
  // The sway is zero at age 0, so the first step is the plain 2 pixels along the aim.
  EXPECT_EQ(group.bullets[0].x, 330 + 2 * std::cos(aim));
  for (int i = 1; i < 63; ++i) PatternFrame();
  EXPECT_EQ(group.bullets[1].angle, aim + 0.10000000149011612);
  const double x = group.bullets[0].x;
  const double y = group.bullets[0].y;
  // The sideways phase is 0.025 per frame of group age, 63 * 0.025 = 1.575, close to its peak.
  // Only x sways; the y step is just scaled by 0.7.
  PatternFrame();  // age 63: sway 2 sin(1.575)
  EXPECT_NEAR(group.bullets[0].x - x, 2 * std::cos(aim) + 1.9999823291576062, 1e-9);
  EXPECT_NEAR(group.bullets[0].y - y, 2 * std::sin(aim) * 0.699999988079071, 1e-12);
}

TEST_F(AimedPatterns, ReAimedRingsAimAtThePlayerOfTheirFrame) {
  ShotGroup& group = RequestGroup(0, 0, 7, 0, 330, 100, 330, 400);
  for (int age = 0; age <= 180; ++age) {
    player->x = 200 + age;
    player->y = 420 - age / 2.0;
    PatternFrame();
    if (age % 20 != 0) continue;
    // A ring of 20 leaves every 20 frames, so the ring's first slot has the same number as the
    // age.
    const int first = age;
    SCOPED_TRACE(testing::Message() << "ring at age " << age);
    EXPECT_EQ(group.angles[first], std::atan2(player->y - 100, player->x - 330));
    // The turn uses the slot number k in the whole group, not the place in the ring, so later
    // rings carry extra full turns: slot 21 is 21/20 of a turn past its ring's aim.
    for (int k = first + 1; k < first + 20; ++k)
      ASSERT_EQ(group.angles[k], k * StoredTwoPi / 20 + group.angles[first]);
  }
  // Ring 1 by hand: the player at (220, 410) when it left.
  EXPECT_NEAR(group.angles[20], 1.911775280291246, 1e-12);
  EXPECT_NEAR(group.angles[21], 8.509120580291246, 1e-12);
}

TEST_F(AimedPatterns, DoubleRingTurnsEveryBulletFromTheFirstAim) {
  ShotGroup& group = RequestGroup(0, 0, 6, 0, 330, 100, 430, 300);
  // The second ring leaves at age 5, hence six calls. Its slots 20 to 39 continue the same count,
  // a full turn beyond the first ring.
  for (int i = 0; i < 6; ++i) PatternFrame();
  const double aim = std::atan2(200.0, 100.0);
  EXPECT_EQ(group.angles[0], aim);
  for (int k = 1; k < 40; ++k) ASSERT_EQ(group.angles[k], k * StoredTwoPi / 20 + aim);
}

TEST_F(AimedPatterns, ThreeWaySpreadTurnsByASixthOfPiEitherSide) {
  ShotGroup& group = RequestGroup(0, 0, 10, 0, 330, 100, 430, 300);
  // Ages 0 to 30 cover all four waves, at 0, 10, 20 and 30.
  for (int i = 0; i < 31; ++i) PatternFrame();
  const double aim = std::atan2(200.0, 100.0);
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(group.angles[3 * w], aim);
    EXPECT_EQ(group.angles[3 * w + 1], aim + StoredPiOver6);
    EXPECT_EQ(group.angles[3 * w + 2], aim - StoredPiOver6);
  }
}

TEST_F(AimedPatterns, RandomSprayDrawsPaceThenSpreadPerBulletAroundThePlayerNow) {
  ShotGroup& group = RequestGroup(0, 0, 8, 0, 330, 100, 330, 400);
  std::vector<double> aims;
  for (int age = 0; age < 240; ++age) {
    player->x = 150 + age;
    player->y = 300 + age % 7;
    // Noted before the call, because the pattern aims at where the player stands during that call.
    aims.push_back(std::atan2(player->y - 100, player->x - 330));
    PatternFrame();
  }
  const auto draws = CallsOf("RandomUpTo");
  // Two draws for each of the 240 bullets, and no other RandomUpTo call, so bullet i owns draws 2i
  // and 2i + 1.
  ASSERT_EQ(draws.size(), 480u);
  for (int i = 0; i < 240; ++i) {
    SCOPED_TRACE(testing::Message() << "bullet " << i);
    const auto& pace = draws[2 * i];
    const auto& spread = draws[2 * i + 1];
    ASSERT_EQ(IntArg(pace, "n"), 10);
    ASSERT_EQ(IntArg(spread, "n"), 1500);
    const Bullet& b = group.bullets[i];
    EXPECT_EQ(b.spinDivisor, pace.result + 4);
    // Draw 0 gives aim now - 0.75, draw 1500 aim now + 0.75; 750 is 0.75 in doubles.
    EXPECT_EQ(b.angle, spread.result / 1000.0 + aims[i] - 0.75);
    EXPECT_GE(b.angle, aims[i] - 0.75);
    // The upper end needs slack since spread + aim - 0.75 may round just above aim + 0.75. At the
    // lower end the spread is 0 and both sides are the same sum.
    EXPECT_LE(b.angle, aims[i] + 0.75 + 1e-12);
  }
}

TEST_F(AimedPatterns, AimedBurstFliesOneLineFromTheFiringPoint) {
  ShotGroup& group = RequestGroup(0, 0, 2, 0, 330, 100, 430, 300);
  for (int i = 0; i < 16; ++i) PatternFrame();
  // 20 pixels apart along the aim, bullet 3 one step out.
  const double aim = std::atan2(200.0, 100.0);
  for (int k = 0; k < 4; ++k) {
    // Bullet k leaves at age 5k and has made 16 - 5k steps of 4 pixels: 64, 44, 24 and 4 along the
    // line.
    const double along = 4.0 * (16 - 5 * k);
    EXPECT_NEAR(group.bullets[k].x, 330 + along * std::cos(aim), 1e-9);
    EXPECT_NEAR(group.bullets[k].y, 100 + along * std::sin(aim), 1e-9);
  }
}

TEST_F(AimedPatterns, AGroupCulledEmptyFiresNothingMore) {
  // Fired from beyond the bounds: bullet 0 is drawn once and freed, and the
  // group with it, so bullet 1 never comes.
  ShotGroup& group = RequestGroup(0, 0, 2, 0, 600, 100, 600, 400);
  // BulletFrame also draws, and drawing is what culls. At x 600 the bullet is past the right edge
  // at 520.
  BulletFrame();
  EXPECT_EQ(group.inUse, 0);
  // Bullet 1 would be due at age 5, well within these ten calls.
  for (int i = 0; i < 10; ++i) BulletFrame();
  EXPECT_EQ(group.bullets[1].active, 0);
}

}  // namespace
