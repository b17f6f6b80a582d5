// Ring and wave patterns 15 to 22.
#include <functional>

#include "bullets/patterns.h"
#include "shell/assets.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Steps the ring and wave patterns age by age and checks when each wave appears, the angle of each
// slot and the distance flown. Each creating call also moves the new bullets, so one made at age a
// has flown n - a + 1 steps once age n has run. Angles are compared exactly and are therefore
// built by the same running additions, with waveCases giving the rule for seven of the patterns.
// RingFn turns a pattern number into its function, and StepLengths measures a single frame where a
// pattern changes speed.
constexpr double P = StoredPi;
constexpr int E = 4;
constexpr int G = 7;
constexpr double OX = 300, OY = 120, TX = 340, TY = 400;

PatternFn RingFn(int pattern) {
  static constexpr PatternFn fns[8] = {FirePattern15, FirePattern16, FirePattern17, FirePattern18,
                                       FirePattern19, FirePattern20, FirePattern21, FirePattern22};
  // Valid for 15 to 22 only; no other number is checked for.
  return fns[pattern - 15];
}

class RingWave : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless();
    soundEnemyShot = 17;
  }
  // Fixed from the requested target, so it does not follow the ship when a test moves it.
  double aim = std::atan2(TY - OY, TX - OX);
};

TEST_F(RingWave, Pattern15TenWavesFillAllSlotsWithTheirSpeeds) {
  RequestGroup(E, G, 15, 3, OX, OY, TX, TY);
  RunThroughAge(FirePattern15, E, G, 180);
  const ShotGroup& grp = enemies[E].groups[G];

  for (int w = 0; w < 10; ++w) {
    const double mf = w % 2 == 0 ? 1.0 : 1.5;
    // Wave 0 has made 181 steps by age 180, a distance of 362; wave 9 has made one step of 2 * 1.5
    // = 3.
    const int steps = 180 - 20 * w + 1;  // moved in every call from its creation age on
    // Odd waves start half a bullet spacing further on, so their bullets fly through the gaps of
    // the even ones.
    double expected = w % 2 == 0 ? aim : aim + 0.078539825;
    for (int k = 0; k < 40; ++k) {
      const Bullet& b = grp.bullets[40 * w + k];
      SCOPED_TRACE(testing::Message() << "wave " << w << " bullet " << k);
      // Multiplying k by the step could round differently and fail the exact comparison.
      if (k > 0) expected = expected + 0.15707965;  // running sum, slot after slot
      ASSERT_EQ(b.active, 1);
      EXPECT_EQ(b.angle, expected);
      EXPECT_EQ(b.motionFactor, mf);
      EXPECT_NEAR(DistanceFrom(b, OX, OY), steps * 2 * mf, 1e-9);
    }
  }
  // One restart of the shot sound per bullet, and nothing else.
  EXPECT_EQ(SoundStarts(soundEnemyShot), 400);
  // Equal to the count above, so no other sound was started.
  EXPECT_EQ(CallsOf("StartSound").size(), 400u);
}

// The start angle of each wave and the steps within it, as the table of each pattern says.
struct WaveCase {
  int pattern;
  int waves, perWave, interval;
  // angle of slot s given the angles already placed (a[0..s-1]) and the aim
  std::function<double(int w, int k, const double* a, double aim)> angle;
};

const WaveCase waveCases[] = {
    {16, 6, 48, 6,
     [](int w, int k, const double* a, double aim) {
       // 48 steps of P / 24 close the circle, and each wave starts again on the aim.
       return k == 0 ? aim : a[w * 48 + k - 1] + P / 24;
     }},
    {17, 6, 12, 6,
     [](int w, int k, const double* a, double aim) {
       // Reads the slot just before, so expected angles must be filled in slot order.
       if (k > 0) return a[w * 12 + k - 1] + P / 6;
       return w == 0 ? aim : a[(w - 1) * 12] + P / 30;  // summed wave by wave
     }},
    {18, 8, 3, 3,
     [](int w, int k, const double* a, double aim) {
       const int first = w * 3;
       // Both side bullets are measured from the middle one, 15 degrees either way, not from each
       // other.
       return k == 0 ? aim : k == 1 ? a[first] + P / 12 : a[first] - P / 12;
     }},
    {19, 12, 1, 3,
     [](int w, int, const double* a, double aim) {
       // One bullet per wave, sweeping from 45 degrees past the aim down by 6 a wave, to -21 at
       // wave 11. Pattern 20 is the mirror image.
       return w == 0 ? aim + P / 4 : a[w - 1] - P / 30;
     }},
    {20, 12, 1, 3,
     [](int w, int, const double* a, double aim) {
       return w == 0 ? aim - P / 4 : a[w - 1] + P / 30;
     }},
    {21, 6, 12, 3,
     [](int w, int k, const double* a, double aim) {
       // Twelve bullets span 11 * 9 = 99 degrees, from -30 to +69 around the aim. Pattern 22 runs
       // the other way from about +36.
       return k == 0 ? aim - P / 6 : a[w * 12 + k - 1] + P / 20;
     }},
    {22, 6, 12, 3,
     [](int w, int k, const double* a, double aim) {
       return k == 0 ? aim + 0.6283186 : a[w * 12 + k - 1] - P / 20;
     }},
};

TEST_F(RingWave, WavesTakeTheirAnglesSlotBySlot) {
  for (const WaveCase& c : waveCases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    const int g = c.pattern - 15;
    const int slots = c.waves * c.perWave;
    ShotGroup& grp = RequestGroup(E, g, c.pattern, 0, OX, OY, TX, TY);
    // A sentinel just past the last slot in use shows a wave that writes too far.
    grp.bullets[slots].active = 0;
    grp.bullets[slots].x = -555;
    // The ship moves away after the request; the snapshot aim holds.
    PlacePlayer(140, 10);

    for (int w = 0; w < c.waves; ++w) {
      // For wave 0 this asks for age -1, so no frame is due and the slot must still be inactive.
      RunThroughAge(RingFn(c.pattern), E, g, w * c.interval - 1);
      EXPECT_EQ(grp.bullets[w * c.perWave].active, 0) << "wave " << w << " early";
      RunThroughAge(RingFn(c.pattern), E, g, w * c.interval);
      EXPECT_EQ(grp.bullets[w * c.perWave].active, 1) << "wave " << w << " missing";
    }
    double expected[400];
    for (int w = 0; w < c.waves; ++w)
      for (int k = 0; k < c.perWave; ++k) {
        const int s = w * c.perWave + k;
        expected[s] = c.angle(w, k, expected, aim);
        EXPECT_EQ(grp.bullets[s].angle, expected[s]) << "slot " << s;
        EXPECT_EQ(grp.bullets[s].active, 1) << "slot " << s;
        EXPECT_EQ(grp.bullets[s].motionFactor, c.pattern == 18 ? 2.0 : 1.0) << "slot " << s;
      }
    EXPECT_EQ(grp.bullets[slots].active, 0);
    EXPECT_EQ(grp.bullets[slots].x, -555);
  }
  // Patterns 16 to 22 create their bullets silently, unlike pattern 15.
  EXPECT_EQ(CallsOf("StartSound").size(), 0u);
}

// Moves every active bullet of the group one frame and returns each one's step length.
std::vector<double> StepLengths(PatternFn fire, int g, int slots) {
  const ShotGroup& grp = enemies[E].groups[g];
  std::vector<std::pair<double, double>> before;
  // Positions are copied before the frame. A bullet created in that same frame would be measured
  // from its slot's old place, so callers pick ages without a new wave.
  for (int k = 0; k < slots; ++k) before.push_back({grp.bullets[k].x, grp.bullets[k].y});
  RunFrame(fire, E, g);
  std::vector<double> out;
  for (int k = 0; k < slots; ++k)
    if (grp.bullets[k].active == 1)
      out.push_back(
          std::hypot(grp.bullets[k].x - before[k].first, grp.bullets[k].y - before[k].second));
  return out;
}

TEST_F(RingWave, Pattern19FastPhaseGoesByTheGroupAge) {
  ShotGroup& grp = RequestGroup(E, G, 19, 0, OX, OY, TX, TY);
  RunThroughAge(FirePattern19, E, G, 3);
  // Bullet 0 has made four fast steps of 4 by age 3, and bullet 1, created at age 3, just one.
  EXPECT_NEAR(DistanceFrom(grp.bullets[0], OX, OY), 16, 1e-9);
  EXPECT_NEAR(DistanceFrom(grp.bullets[1], OX, OY), 4, 1e-9);
  EXPECT_EQ(grp.bullets[2].active, 0);
  // This frame is age 4. Bullet 1 slows down after a single fast step, which a phase counted from
  // its own creation would not do.
  for (double step : StepLengths(FirePattern19, G, 12)) EXPECT_NEAR(step, 2, 1e-9);
}

TEST_F(RingWave, Patterns21And22SlowDownAllAtOnceAtAge19) {
  for (int pattern : {21, 22}) {
    SCOPED_TRACE(testing::Message() << "pattern " << pattern);
    const int g = pattern - 15;
    RequestGroup(E, g, pattern, 0, OX, OY, TX, TY);
    // The sixth and last wave comes at age 15, so all 72 bullets are flying when the speed
    // changes.
    RunThroughAge(RingFn(pattern), E, g, 17);
    const auto at18 = StepLengths(RingFn(pattern), g, 72);
    ASSERT_EQ(at18.size(), 72u);
    for (double step : at18) EXPECT_NEAR(step, 4, 1e-9);
    const auto at19 = StepLengths(RingFn(pattern), g, 72);
    ASSERT_EQ(at19.size(), 72u);
    for (double step : at19) EXPECT_NEAR(step, 2, 1e-9);
  }
}

TEST_F(RingWave, DyingOwnerStopsTheWavesAndTheBulletsFlyOn) {
  ShotGroup& grp = RequestGroup(E, G, 16, 0, OX, OY, TX, TY);
  RunThroughAge(FirePattern16, E, G, 6);
  enemies[E].dying = 1;  // from age 7 on
  // The wave due at age 12 must not appear; those of ages 0 and 6 fly on.
  RunThroughAge(FirePattern16, E, G, 40);
  for (int k = 0; k < 288; ++k) {
    ASSERT_EQ(grp.bullets[k].active, k < 96 ? 1 : 0) << "slot " << k;
    if (k < 96) {
      // 41 steps for the first wave and 35 for the second, so distances of 82 and 70.
      const int steps = 40 - (k < 48 ? 0 : 6) + 1;
      EXPECT_NEAR(DistanceFrom(grp.bullets[k], OX, OY), 2.0 * steps, 1e-9) << "slot " << k;
    }
  }
}

TEST_F(RingWave, OnlyActiveBulletsMoveAndCreationKeepsTheSlotsLook) {
  ShotGroup& grp = RequestGroup(E, G, 18, 0, OX, OY, TX, TY);
  for (int k = 0; k < 3; ++k) {
    grp.bullets[k].heading = 1.25;
    grp.bullets[k].spinDivisor = 9;
    grp.bullets[k].cancelled = 1;
    grp.bullets[k].burstFrame = 6;
  }
  RunThroughAge(FirePattern18, E, G, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(grp.bullets[k].heading, 1.25);
    EXPECT_EQ(grp.bullets[k].spinDivisor, 9);
    EXPECT_EQ(grp.bullets[k].cancelled, 0);
    EXPECT_EQ(grp.bullets[k].burstFrame, 0);
    // The speed of 2 times this pattern's factor of 2 gives 4 a call, the creating call included.
    EXPECT_NEAR(DistanceFrom(grp.bullets[k], OX, OY), 4, 1e-9);
  }
  grp.bullets[1].cancelled = 1;  // bursting: moves on
  grp.bullets[2].active = 0;     // culled: stays where it was
  const double x2 = grp.bullets[2].x, y2 = grp.bullets[2].y;
  RunThroughAge(FirePattern18, E, G, 1);
  EXPECT_NEAR(DistanceFrom(grp.bullets[1], OX, OY), 8, 1e-9);
  EXPECT_EQ(grp.bullets[2].x, x2);
  EXPECT_EQ(grp.bullets[2].y, y2);
}

}  // namespace
