// Rotating rings (23, 24), turning stream (25), random spray (26) and fountain (27).
#include "bullets/patterns.h"
#include "shell/assets.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Checks five patterns whose aim turns or is drawn at random, comparing their angles with sums or
// logged draws rebuilt here. Patterns 23 to 25 take their direction from the requested target,
// whereas 26 and 27 use the ship's place in the creating frame, so the tests for those two place
// the ship before running. Expected distances follow from the number of calls since creation,
// counting the creating one. The last test steps two groups in turn, because pattern 27 keeps
// vertical speeds by bullet index in fountainSpeedY, which the groups share.
class RotatingRing : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless();
  }
};

struct RingCase {
  int pattern;
  PatternFn fire;
  // The two values lie 15.80 either side of the origin's 300, since pattern 24 mirrors pattern 23
  // in x.
  double xAt100;
  double headingOffset;
};

TEST_F(RotatingRing, RingFiredDownwardStandsWhereTheFiguresSay) {
  const RingCase cases[] = {{23, FirePattern23, 284.20, -40}, {24, FirePattern24, 315.80, 40}};
  for (const RingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    const int e = 3, g = c.pattern - 20;
    ShotGroup& grp = RequestGroup(e, g, c.pattern, 7, 300, 100, 300, 400);
    grp.bullets[48].x = -777;  // outside the ring's slots
    RunThroughAge(c.fire, e, g, 0);
    EXPECT_EQ(grp.bullets[0].x, 300);
    EXPECT_EQ(grp.bullets[0].y, 100);
    for (int i = 0; i < 48; ++i) ASSERT_EQ(grp.bullets[i].active, 1);

    grp.bullets[5].active = 0;  // a culled slot is still recomputed
    RunThroughAge(c.fire, e, g, 99);
    // The heading depends on the last step, so the place at age 99 is kept to rebuild it.
    const double px = grp.bullets[0].x, py = grp.bullets[0].y;
    RunThroughAge(c.fire, e, g, 100);
    const Bullet& b = grp.bullets[0];
    // 101 calls of StoredPiOver2000 add about 0.1587 to the downward aim of 1.5708. At radius 100
    // that puts the bullet at x = 300 - 15.80 and y = 100 + 98.74.
    EXPECT_NEAR(b.angle, 1.7294468, 1e-7);
    EXPECT_NEAR(b.x, c.xAt100, 0.005);
    EXPECT_NEAR(b.y, 198.74, 0.005);
    EXPECT_EQ(b.heading, std::atan2(b.y - py, b.x - px) + c.headingOffset);
    EXPECT_NEAR(DistanceFrom(grp.bullets[5], 300, 100), 100, 1e-9);
    // Each angle is its place in the ring plus the turn, added once a call.
    const double aim = std::atan2(300.0, 0.0);
    for (int i = 0; i < 48; ++i) {
      double angle = i == 0 ? aim : i * StoredTwoPi / 48 + aim;
      // Added 101 times, not multiplied, so that the rounding matches exactly.
      for (int a = 0; a <= 100; ++a) angle = angle + StoredPiOver2000;
      EXPECT_EQ(grp.bullets[i].angle, angle) << "bullet " << i;
    }
    EXPECT_EQ(grp.bullets[48].x, -777);
  }
}

TEST_F(RotatingRing, Pattern25SweepsOneBulletAFrameUntilTheOwnerDies) {
  const int e = 6, g = 0;
  ShotGroup& grp = RequestGroup(e, g, 25, 1, 250, 150, 150, 450);
  const double aim = std::atan2(300.0, -100.0);
  RunThroughAge(FirePattern25, e, g, 9);
  double expected = aim;
  for (int i = 0; i < 10; ++i) {
    // The literal needs all its digits: a plain 0.2 would miss the exact comparison.
    if (i > 0) expected = expected + 0.20000000298023224;
    EXPECT_EQ(grp.angles[i], expected) << "bullet " << i;
    EXPECT_EQ(grp.bullets[i].active, 1);
    // Bullet i is created at age i, so by age 9 bullet 0 has flown 20 and bullet 9 has flown 2.
    EXPECT_NEAR(DistanceFrom(grp.bullets[i], 250, 150), 2.0 * (10 - i), 1e-9);
  }
  const double x20 = grp.bullets[20].x;
  enemies[e].dying = 1;
  RunThroughAge(FirePattern25, e, g, 30);
  for (int i = 10; i < 60; ++i) ASSERT_EQ(grp.bullets[i].active, 0) << "bullet " << i;
  // 31 calls of 2 units each: the owner's death stops new bullets, not this one.
  EXPECT_NEAR(DistanceFrom(grp.bullets[0], 250, 150), 62, 1e-9);
  // Uncreated slots of the range move too.
  EXPECT_NE(grp.bullets[20].x, x20);
}

TEST_F(RotatingRing, Pattern26DrawsSpinThenAngleAndAimsAtTheShipNow) {
  // Starts again over the fixture's start, this time with a seed.
  StartHeadless(Seeded(26));
  const int e = 8, g = 2;
  ShotGroup& grp = RequestGroup(e, g, 26, 6, 320, 90, 0, 0);
  std::vector<double> aimNow;
  for (int a = 0; a < 120; ++a) {
    // The ship moves every frame, so each bullet needs its own aim; one aim for the whole group
    // would fail.
    PlacePlayer(160 + 2 * a, 440 - a);
    aimNow.push_back(std::atan2(player->y - 90, player->x - 320));
    RunFrame(FirePattern26, e, g);
  }
  const auto draws = RandomDraws();
  ASSERT_EQ(draws.size(), 240u);
  for (int i = 0; i < 120; ++i) {
    SCOPED_TRACE(testing::Message() << "bullet " << i);
    const RandomDraw spin = draws[2 * i], turn = draws[2 * i + 1];
    ASSERT_EQ(spin.n, 10);
    ASSERT_EQ(turn.n, 6000);
    const Bullet& b = grp.bullets[i];
    EXPECT_EQ(b.spinDivisor, spin.result + 4);
    // A draw of 3000 gives aim + 3 - 0.75 = aim + 2.25. The offset makes the spray lopsided,
    // reaching from 0.75 before the aim to 5.25 past it.
    EXPECT_EQ(b.angle, turn.result / 1000.0 + aimNow[i] - 0.75);
    EXPECT_GE(b.angle, aimNow[i] - 0.75 - 1e-12);
    EXPECT_LE(b.angle, aimNow[i] + 5.25 + 1e-12);
    EXPECT_NEAR(DistanceFrom(b, 320, 90), 2.4 * (120 - i), 1e-9);
  }
  // Past its window, or with the owner dying, it only moves its active bullets.
  grp.bullets[3].active = 0;
  const double x3 = grp.bullets[3].x;
  enemies[e].dying = 1;
  grp.age = 50;  // inside the window again: still nothing new while dying
  const int before = grp.bullets[50].spinDivisor;
  RunFrame(FirePattern26, e, g);
  EXPECT_EQ(grp.bullets[3].x, x3);
  EXPECT_EQ(grp.bullets[50].spinDivisor, before);
  // Still two draws for each of 120 bullets: the dying owner's frame must not consume random
  // numbers either.
  EXPECT_EQ(RandomDraws().size(), 240u);
}

TEST_F(RotatingRing, Pattern27ThrowsAwayFromTheShipUnderGravity) {
  StartHeadless(Seeded(27));
  const int e = 9, g = 1;
  ShotGroup& grp = RequestGroup(e, g, 27, 2, 300, 200, 0, 0);
  PlacePlayer(260, 420);
  // The direction from the origin to the ship, turned by half a circle.
  const double away = std::atan2(220.0, -40.0) + StoredPi;
  RunThroughAge(FirePattern27, e, g, 3);
  const auto draws = RandomDraws();
  ASSERT_EQ(draws.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "bullet " << i);
    ASSERT_EQ(draws[i].n, 1000);
    const double r = draws[i].result / 1000.0;
    const Bullet& b = grp.bullets[i];
    // Even bullets swing one way and odd ones the other, with a fresh draw for each.
    EXPECT_EQ(b.angle, i % 2 == 0 ? away + r : away - r);
    const int frames = 4 - i;
    // Speed starts at 2 sin(angle) and grows 0.03 in every call, the creating one too.
    EXPECT_NEAR(fountainSpeedY[i], 2 * std::sin(b.angle) + 0.03 * frames, 1e-12);
    EXPECT_NEAR(b.x, 300 + frames * 2 * std::cos(b.angle), 1e-9);
    double y = 200;
    // Gravity is added before the move, so the first step already includes 0.03. Four frames add
    // 0.03 * (1 + 2 + 3 + 4) = 0.30 in all.
    for (int f = 1; f <= frames; ++f) y += 2 * std::sin(b.angle) + 0.03 * f;
    EXPECT_NEAR(b.y, y, 1e-9);
  }
  grp.bullets[0].active = 0;
  const double speed0 = fountainSpeedY[0];
  RunFrame(FirePattern27, e, g);
  EXPECT_EQ(fountainSpeedY[0], speed0);  // an inactive bullet takes no gravity
}

TEST_F(RotatingRing, TwoFountainsShareTheSpeedOfBulletK) {
  PlacePlayer(300, 450);
  // Dispatch order: enemy 1 before enemy 3.
  ShotGroup& first = RequestGroup(1, 0, 27, 2, 200, 100, 0, 0);
  ShotGroup& later = RequestGroup(3, 5, 27, 2, 400, 100, 0, 0);
  // Both groups are fired before either age advances, so they stay at the same age and the second
  // call sees the speed left by the first.
  auto frame = [&] {
    FirePattern27(1, 0);
    FirePattern27(3, 5);
    ++first.age;
    ++later.age;
  };
  // The creating frame is run separately because it sets the starting speed, which would spoil the
  // differences measured below.
  frame();
  for (int f = 0; f < 10; ++f) {
    const double entry = fountainSpeedY[0];
    const double y1 = first.bullets[0].y, y2 = later.bullets[0].y;
    frame();
    // Each of the two groups adds 0.03 to the one shared entry. The later group moves after the
    // second addition, so its bullet falls 0.03 further in every frame.
    EXPECT_NEAR(fountainSpeedY[0] - entry, 0.06, 1e-12);
    EXPECT_NEAR((later.bullets[0].y - y2) - (first.bullets[0].y - y1), 0.03, 1e-12);
  }
}

}  // namespace
