// Mother-bullet bursts 13 and 14.
#include "bullets/patterns.h"
#include "shell/assets.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Runs the two mother-bullet patterns to chosen ages and checks one bullet flying out, then its
// burst into all 400 slots of the group. Each table-driven test requests a group, advances it with
// RunThroughAge and reads it back through references, so anything needed from before the burst is
// copied first. The two patterns differ there only in a sign on x and in the burst colour, which
// motherCases supplies. Burst angles and speeds are recomputed from the logged random draws, so
// the order of those draws is checked too.
constexpr double OX = 250, OY = 80;

class MotherBurst : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless(Seeded(13));
    soundSwing = 23;
  }
};

struct MotherCase {
  int pattern;
  PatternFn fire;
  // Applied to x offsets only: pattern 14 flies left although its stored angle and heading equal
  // those of pattern 13.
  double sign;
  int burstColour;
};
const MotherCase motherCases[] = {{13, FirePattern13, 1, 2}, {14, FirePattern14, -1, 0}};

TEST_F(MotherBurst, MotherFliesTheDiagonalWithOneHeading) {
  for (const MotherCase& c : motherCases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    platform::ClearCallLog();
    const int e = 1, g = c.pattern;
    ShotGroup& grp = RequestGroup(e, g, c.pattern, 5, OX, OY, 0, 0);
    RunThroughAge(c.fire, e, g, 0);
    const Bullet& mother = grp.bullets[0];
    EXPECT_EQ(mother.active, 1);
    EXPECT_EQ(grp.angles[0], StoredPiOver4);
    EXPECT_EQ(mother.heading, StoredPiOver4);
    // One call moves the mother 4 units, 4 * cos(pi/4) = 2.8284 per axis. By age 59 there have
    // been 60 calls: 240 along the diagonal, 169.7056 per axis.
    EXPECT_NEAR(mother.x - OX, c.sign * 2.8284, 1e-4);
    EXPECT_NEAR(mother.y - OY, 2.8284, 1e-4);
    EXPECT_EQ(SoundStarts(soundSwing), 1);
    RunThroughAge(c.fire, e, g, 59);
    EXPECT_NEAR(mother.x - OX, c.sign * 169.7056, 1e-3);
    EXPECT_NEAR(mother.y - OY, 169.7056, 1e-3);
    EXPECT_NEAR(DistanceFrom(mother, OX, OY), 240, 1e-9);
    EXPECT_EQ(mother.heading, StoredPiOver4);
    EXPECT_EQ(grp.colour, 5);
    EXPECT_EQ(grp.bullets[1].active, 0);
  }
}

TEST_F(MotherBurst, BurstDrawsAllSpeedsBeforeAllDirections) {
  for (const MotherCase& c : motherCases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    const int e = 2, g = c.pattern;
    ShotGroup& grp = RequestGroup(e, g, c.pattern, 3, OX, OY, 0, 0);
    grp.bullets[7].x = 10;  // left by an earlier use
    grp.bullets[7].y = 20;
    RunThroughAge(c.fire, e, g, 59);
    // Cancelled just before the burst: the burst comes all the same, live.
    grp.bullets[0].cancelled = 1;
    grp.bullets[0].burstFrame = 9;
    // Copied now, because the burst reuses slot 0 for its own first bullet.
    const double mx = grp.bullets[0].x, my = grp.bullets[0].y;
    platform::ClearCallLog();
    RunThroughAge(c.fire, e, g, 60);

    EXPECT_EQ(grp.colour, c.burstColour);
    EXPECT_EQ(SoundStarts(soundSwing), 1);
    const auto draws = RandomDraws();
    ASSERT_EQ(draws.size(), 800u);
    for (int k = 0; k < 400; ++k) {
      SCOPED_TRACE(testing::Message() << "bullet " << k);
      const Bullet& b = grp.bullets[k];
      ASSERT_EQ(draws[k].n, 80);
      ASSERT_EQ(draws[400 + k].n, 40);
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.cancelled, 0);
      EXPECT_EQ(b.burstFrame, 0);
      EXPECT_EQ(b.motionFactor, draws[k].result + 5);
      // With k = 9 and a draw of 10 the fan term is (2 - 10 - 5) / 6 = -2.1667. The comparison is
      // exact, so the order of the additions matters.
      EXPECT_EQ(b.angle, (k % 7 - draws[400 + k].result - 5) / 6.0 + StoredPiOver4 + StoredPi);
      EXPECT_EQ(grp.centreX[k], mx);
      EXPECT_EQ(grp.centreY[k], my);
      EXPECT_EQ(b.x, mx);
      EXPECT_EQ(b.y, my);
    }
    // Slot 0 already stood on the pivot, and atan2(0, 0) is 0.
    EXPECT_EQ(grp.bullets[0].heading, 0.0);
    EXPECT_EQ(grp.bullets[7].heading, std::atan2(my - 20, mx - 10));

    RunThroughAge(c.fire, e, g, 64);
    for (int k = 0; k < 400; ++k) {
      const Bullet& b = grp.bullets[k];
      // Four calls after the burst. For k = 1 and a motionFactor of 50 this is 4 * 1.05 * 1 = 4.2.
      const double radius = 4 * (1 + (k % 3) * 0.25 / 5) * (b.motionFactor + 50) / 100;
      EXPECT_NEAR(b.x, mx + c.sign * std::cos(b.angle) * radius, 1e-9) << "bullet " << k;
      EXPECT_NEAR(b.y, my + std::sin(b.angle) * radius, 1e-9) << "bullet " << k;
    }
  }
}

TEST_F(MotherBurst, Pattern14MirrorsPattern13LeftToRight) {
  auto run = [](PatternFn fire, int g) -> ShotGroup& {
    // Restarting with one seed gives both patterns the same draws; separate groups keep both
    // results readable afterwards.
    StartHeadless(Seeded(99));
    RequestGroup(3, g, fire == FirePattern13 ? 13 : 14, 0, OX, OY, 0, 0);
    RunThroughAge(fire, 3, g, 90);
    return enemies[3].groups[g];
  };
  const ShotGroup& right = run(FirePattern13, 0);
  const ShotGroup& left = run(FirePattern14, 1);
  const double pivotX = right.centreX[0];
  EXPECT_NEAR(left.centreX[0] - OX, -(pivotX - OX), 1e-9);
  for (int k = 0; k < 400; ++k) {
    SCOPED_TRACE(testing::Message() << "bullet " << k);
    EXPECT_EQ(left.bullets[k].angle, right.bullets[k].angle);
    EXPECT_NEAR(left.bullets[k].x - left.centreX[k], -(right.bullets[k].x - pivotX), 1e-9);
    EXPECT_NEAR(left.bullets[k].y, right.bullets[k].y, 1e-9);
  }
}

}  // namespace
