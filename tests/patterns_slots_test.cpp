// What all 27 patterns share: which of them heed a dying owner, and which fields of a
// reused slot each one leaves as its last use left them.
#include <set>

#include "bullets/patterns.h"
#include "shell/assets.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

constexpr int RequestColour = 5;

class PatternSlots : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartWithShip(300, 420, Seeded(7));
  }

  // Pattern p fired by enemy p from (300, 100) at the ship, run for `frames` unpaused
  // frames of patterns and clock; nothing is culled or released.
  static void FireEveryPattern(bool ownersDying, int frames) {
    for (int p = 1; p <= 27; ++p) {
      enemies[p].dying = ownersDying ? 1 : 0;
      RequestGroup(p, 0, p, RequestColour, 300, 100, 300, 420);
    }
    for (int f = 0; f < frames; ++f) {
      RunFirePatterns();
      AgeShotGroups();
    }
  }
};

bool In(const std::set<int>& s, int p) { return s.count(p) != 0; }

TEST_F(PatternSlots, OnlySomePatternsStopForADyingOwner) {
  // The owner is dying from the request on.
  const std::set<int> ignoreDying = {1, 11, 12, 13, 14, 23, 24};
  FireEveryPattern(true, 200);
  for (int p = 1; p <= 27; ++p) {
    SCOPED_TRACE(testing::Message() << "pattern " << p);
    const ShotGroup& grp = enemies[p].groups[0];
    int active = 0;
    for (const Bullet& b : grp.bullets) active += b.active;
    EXPECT_EQ(active > 0, In(ignoreDying, p));
  }
  // The bursts go through every stage all the same.
  EXPECT_EQ(enemies[11].groups[0].colour, 10);
  EXPECT_EQ(enemies[12].groups[0].colour, 10);
  EXPECT_EQ(enemies[13].groups[0].colour, 2);
  EXPECT_EQ(enemies[14].groups[0].colour, 0);
  int burst = 0;
  for (const Bullet& b : enemies[13].groups[0].bullets) burst += b.active;
  EXPECT_EQ(burst, BulletsPerGroup);
}

TEST_F(PatternSlots, FieldsAPatternDoesNotSetKeepTheSlotsLastUse) {
  constexpr double Heading = 7.25, Factor = -3.5, Angle = 9.5, Array = -8.75;
  constexpr int Spin = 77;
  for (int p = 1; p <= 27; ++p) {
    ShotGroup& grp = enemies[p].groups[0];
    for (int k = 0; k < BulletsPerGroup; ++k) {
      Bullet& b = grp.bullets[k];
      b.heading = Heading;
      b.spinDivisor = Spin;
      b.motionFactor = Factor;
      b.angle = Angle;
      grp.angles[k] = Array;
      grp.centreX[k] = Array;
      grp.centreY[k] = Array;
    }
  }
  // Long enough for every creation window and every stage of the bursts.
  FireEveryPattern(false, 241);

  const std::set<int> heading = {11, 12, 13, 14, 23, 24};
  const std::set<int> spin = {8, 26};
  const std::set<int> factor = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  const std::set<int> angle = {8,  9,  11, 12, 13, 14, 15, 16, 17,
                               18, 19, 20, 21, 22, 23, 24, 26, 27};
  const std::set<int> groupAngles = {1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 25};
  const std::set<int> centres = {11, 12, 13, 14};
  for (int p = 1; p <= 27; ++p) {
    SCOPED_TRACE(testing::Message() << "pattern " << p);
    const ShotGroup& grp = enemies[p].groups[0];
    bool h = false, s = false, f = false, a = false, ga = false, c = false;
    for (int k = 0; k < BulletsPerGroup; ++k) {
      const Bullet& b = grp.bullets[k];
      h |= b.heading != Heading;
      s |= b.spinDivisor != Spin;
      f |= b.motionFactor != Factor;
      a |= b.angle != Angle;
      ga |= grp.angles[k] != Array;
      c |= grp.centreX[k] != Array || grp.centreY[k] != Array;
    }
    EXPECT_EQ(h, In(heading, p)) << "heading";
    EXPECT_EQ(s, In(spin, p)) << "spinDivisor";
    EXPECT_EQ(f, In(factor, p)) << "motionFactor";
    EXPECT_EQ(a, In(angle, p)) << "angle";
    EXPECT_EQ(ga, In(groupAngles, p)) << "the group's angles";
    EXPECT_EQ(c, In(centres, p)) << "the group's pivots";
    EXPECT_EQ(grp.colour, p == 11 || p == 12 ? 10 : p == 13 ? 2 : p == 14 ? 0 : RequestColour);
  }
}

}  // namespace
