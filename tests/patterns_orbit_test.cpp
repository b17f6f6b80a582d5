// Orbiting bursts 11 and 12: six arms, a split at age 80 and another at 160.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "bullets/patterns.h"
#include "shell/assets.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Drives the two orbiting bursts through their splits and checks where each child starts, which
// way it points and how far it then moves. Children are written into the slots of their own
// parents, so the tests copy parent headings and positions just before a split and compare against
// the copies. Random factors are recovered from the call log, which is cleared beforehand so that
// the counts cover one stage. The last test works on raw bytes: it fills a group and its
// neighbours with filler, runs pattern 11 far past its second split and checks that only the
// expected slots changed.
constexpr double OX = 320, OY = 140, TX = 280, TY = 420;

class OrbitBurst : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartWithShip(TX, TY, Seeded(11));
    soundSwing = 23;
  }
};

struct OrbitCase {
  int pattern;
  PatternFn fire;
  // Six parents times perParent: 6 * 7 = 42 and 6 * 10 = 60.
  int children;
  int perParent;
  int splitColour;
};
const OrbitCase orbitCases[] = {{11, FirePattern11, 42, 7, 11}, {12, FirePattern12, 60, 10, 12}};

TEST_F(OrbitBurst, SixArmsStartOnTheOriginAndSpiralOut) {
  for (const OrbitCase& c : orbitCases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    platform::ClearCallLog();
    const int e = 2, g = c.pattern;
    ShotGroup& grp = RequestGroup(e, g, c.pattern, 11, OX, OY, TX, TY);
    // A leftover value, so that the 0.0 expected below can only come from the pattern writing the
    // field.
    for (int k = 0; k < 6; ++k) grp.bullets[k].heading = 2.5;
    RunThroughAge(c.fire, e, g, 0);
    const double aim = std::atan2(TY - OY, TX - OX);
    for (int k = 0; k < 6; ++k) {
      const Bullet& b = grp.bullets[k];
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.x, OX);
      EXPECT_EQ(b.y, OY);
      EXPECT_EQ(b.heading, 0.0);
      // The creating call already adds one turn of StoredPiOver250. Arm 3, for example, starts
      // half a circle past the aim plus that turn.
      const double start = k == 0 ? aim : k * StoredTwoPi / 6 + aim;
      EXPECT_EQ(b.angle, start + StoredPiOver250) << "arm " << k;
    }
    EXPECT_EQ(grp.bullets[6].active, 0);
    EXPECT_EQ(grp.colour, 11);
    EXPECT_EQ(SoundStarts(soundSwing), 1);

    // The radius is 0 at age 0 and grows 1.5 a call, so age 79 gives 79 * 1.5 = 118.5.
    RunThroughAge(c.fire, e, g, 79);
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(DistanceFrom(grp.bullets[k], OX, OY), 118.5, 1e-9) << "arm " << k;
    EXPECT_EQ(SoundStarts(soundSwing), 1);
  }
}

TEST_F(OrbitBurst, TargetOnTheOriginAimsAlongZero) {
  ShotGroup& grp = RequestGroup(0, 0, 12, 11, OX, OY, OX, OY);
  // atan2(0, 0) is 0, which leaves arm 0 with just the first turn.
  RunThroughAge(FirePattern12, 0, 0, 0);
  EXPECT_EQ(grp.bullets[0].angle, StoredPiOver250);
}

TEST_F(OrbitBurst, SplitAt80BuildsChildrenFromEveryParentSlot) {
  for (const OrbitCase& c : orbitCases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern);
    platform::ClearCallLog();
    const int e = 5, g = c.pattern;
    ShotGroup& grp = RequestGroup(e, g, c.pattern, 11, OX, OY, TX, TY);
    RunThroughAge(c.fire, e, g, 79);
    // Neither an inactive nor a cancelled parent is skipped by the split: slots 2 and 3 must still
    // yield a full set of live children.
    grp.bullets[2].active = 0;     // culled at the edge
    grp.bullets[3].cancelled = 1;  // bursting
    grp.bullets[3].burstFrame = 7;
    grp.bullets[40].x = -30;  // where an earlier use left a slot
    grp.bullets[40].y = 600;
    // The children of parent 0 alone overwrite slots 0 to 6 or 0 to 9, so all six parents have to
    // be saved before age 80.
    double h[6], px[6], py[6];
    for (int j = 0; j < 6; ++j) {
      h[j] = grp.bullets[j].heading;
      px[j] = grp.bullets[j].x;
      py[j] = grp.bullets[j].y;
    }
    RunThroughAge(c.fire, e, g, 80);
    EXPECT_EQ(grp.colour, c.splitColour);
    EXPECT_EQ(SoundStarts(soundSwing), 2);
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(grp.centreX[j], px[j]);
      EXPECT_EQ(grp.centreY[j], py[j]);
    }
    for (int k = 0; k < c.children; ++k) {
      SCOPED_TRACE(testing::Message() << "child " << k);
      const Bullet& b = grp.bullets[k];
      // Children lie in blocks by parent: child 15 belongs to parent 2 in pattern 11 (15 / 7) and
      // to parent 1 in pattern 12 (15 / 10).
      const int j = k / c.perParent;
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.cancelled, 0);
      EXPECT_EQ(b.burstFrame, 0);
      EXPECT_EQ(b.x, px[j]);
      EXPECT_EQ(b.y, py[j]);
      // Pattern 11 fans from -0.5 to 0.5 radians around the reverse of the parent's heading: child
      // 15 gets (1 - 3) / 6 = -0.333. Pattern 12 spaces its ten children evenly around a full
      // circle, starting from the heading.
      const double angle = c.pattern == 11 ? (k % 7 - 3) / 6.0 + h[j] + StoredPi
                                           : k * StoredTwoPi / 10 + h[j];
      EXPECT_EQ(b.angle, angle);
    }
    EXPECT_EQ(grp.bullets[c.children].active, 0);
    // A child's first heading runs from where its slot stood to its pivot.
    const int j40 = 40 / c.perParent;
    // Slot 40 has parent 5 in pattern 11 and parent 4 in pattern 12. The + 30 is the subtraction
    // of the old x, -30.
    EXPECT_EQ(grp.bullets[40].heading, std::atan2(py[j40] - 600, px[j40] + 30));

    RunThroughAge(c.fire, e, g, 81);
    for (int k = 0; k < c.children; ++k) {
      // Children stay on the pivot in the split call and first move at age 81: even slots by 1.5,
      // odd ones by 1.8333.
      const double m = k % 2 == 0 ? 1.5 : 1.0 / 3 + 1.5;
      EXPECT_NEAR(DistanceFrom(grp.bullets[k], px[k / c.perParent], py[k / c.perParent]), m, 1e-12)
          << "child " << k;
    }
  }
}

TEST_F(OrbitBurst, Pattern12TurnsTowardTheShipOfThatFrame) {
  const int e = 7, g = 1;
  ShotGroup& grp = RequestGroup(e, g, 12, 11, OX, OY, TX, TY);
  RunThroughAge(FirePattern12, e, g, 159);
  // The ship is moved after the request, so angles taken from the requested target (TX, TY) would
  // fail below.
  PlacePlayer(455, 300);
  platform::ClearCallLog();
  double px[60], py[60];
  for (int k = 0; k < 60; ++k) {
    px[k] = grp.bullets[k].x;
    py[k] = grp.bullets[k].y;
  }
  grp.bullets[9].x = 455;  // standing on the ship
  grp.bullets[9].y = 300;
  px[9] = 455;
  py[9] = 300;
  RunThroughAge(FirePattern12, e, g, 160);
  EXPECT_EQ(grp.colour, 10);
  EXPECT_EQ(SoundStarts(soundSwing), 1);
  const auto draws = RandomDraws();
  ASSERT_EQ(draws.size(), 60u);
  for (int k = 0; k < 60; ++k) {
    SCOPED_TRACE(testing::Message() << "bullet " << k);
    const Bullet& b = grp.bullets[k];
    EXPECT_EQ(draws[k].n, 200);
    EXPECT_EQ(b.motionFactor, draws[k].result + 200);
    // Each bullet aims from its own place. Bullet 9 has no distance to the ship, so atan2(0, 0)
    // gives it angle 0.
    EXPECT_EQ(b.angle, std::atan2(300 - py[k], 455 - px[k]));
    EXPECT_EQ(grp.centreX[k], px[k]);
    EXPECT_EQ(b.x, px[k]);
  }
  EXPECT_EQ(grp.bullets[9].angle, 0.0);
  RunThroughAge(FirePattern12, e, g, 162);
  // Two calls after the turn, each worth (motionFactor + 50) / 100. A draw of 100 gives a factor
  // of 300 and a distance of 2 * 3.5 = 7.
  for (int k = 0; k < 60; ++k)
    EXPECT_NEAR(DistanceFrom(grp.bullets[k], px[k], py[k]),
                2 * (grp.bullets[k].motionFactor + 50) / 100, 1e-9);
}

// Everything a group holds: its header and its four arrays of 400, wherever they live.
std::vector<unsigned char> Contents(const ShotGroup& grp) {
  std::vector<unsigned char> out;
  auto add = [&out](const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    out.insert(out.end(), c, c + n);
  };
  // The order of these blocks is a contract: the fit test finds each array by its byte offset,
  // counted from sizeof(ShotGroup) in this same sequence.
  add(&grp, sizeof grp);
  add(&grp.angles[0], BulletsPerGroup * sizeof(double));
  add(&grp.centreX[0], BulletsPerGroup * sizeof(double));
  add(&grp.centreY[0], BulletsPerGroup * sizeof(double));
  add(&grp.bullets[0], BulletsPerGroup * sizeof(Bullet));
  return out;
}

void Scribble(ShotGroup& grp, unsigned char byte) {
  // The header is set field by field, not with memset, so anything else it holds stays intact.
  // These values are fixed; `byte` fills just the arrays.
  grp.inUse = grp.pattern = grp.age = grp.colour = 0x5A5A5A5A;
  grp.originX = grp.originY = grp.targetX = grp.targetY = -4321.5;
  std::memset(&grp.angles[0], byte, BulletsPerGroup * sizeof(double));
  std::memset(&grp.centreX[0], byte, BulletsPerGroup * sizeof(double));
  std::memset(&grp.centreY[0], byte, BulletsPerGroup * sizeof(double));
  std::memset(&grp.bullets[0], byte, BulletsPerGroup * sizeof(Bullet));
}

// The owner's own fields, before its groups.
std::vector<unsigned char> OwnFields(const Enemy& enemy) {
  const auto* c = reinterpret_cast<const unsigned char*>(&enemy);
  // Covers the bytes in front of `groups`, so a field placed after that array would go unchecked.
  return {c, c + offsetof(Enemy, groups)};
}

// The second split of pattern 11 throws nine bullets per parent for all 42 parents (378
// slots) and writes nothing outside the group's own slots.
struct FitCase {
  int e, g;
};

TEST_F(OrbitBurst, Pattern11SecondSplitFitsInsideTheGroup) {
  for (const FitCase c : {FitCase{5, 3}, FitCase{5, 69}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.g);
    platform::ClearCallLog();
    // The group after this one, in the enemy record or in the next record.
    ShotGroup& next = c.g + 1 < GroupsPerEnemy ? enemies[c.e].groups[c.g + 1]
                                               : enemies[c.e + 1].groups[0];
    // Filler makes a stray write visible, because writing a zero over memory that was already zero
    // would pass unnoticed.
    Scribble(next, 0x5A);
    std::memset(&enemies[c.e], 0xA5, offsetof(Enemy, groups));
    std::memset(&enemies[c.e + 1], 0xA5, offsetof(Enemy, groups));
    ShotGroup& grp = enemies[c.e].groups[c.g];
    Scribble(grp, 0xA5);
    RequestGroup(c.e, c.g, 11, 11, OX, OY, TX, TY);
    // The snapshots come after the request, so what RequestGroup writes belongs to the baseline
    // and only the pattern's own writes count as changes.
    const auto nextBefore = Contents(next);
    const auto ownerBefore = OwnFields(enemies[c.e]);
    const auto followerBefore = OwnFields(enemies[c.e + 1]);
    const auto before = Contents(grp);

    RunThroughAge(FirePattern11, c.e, c.g, 159);
    // Saved because the second split overwrites all 42 parent slots.
    double h[42], px[42], py[42];
    for (int j = 0; j < 42; ++j) {
      h[j] = grp.bullets[j].heading;
      px[j] = grp.bullets[j].x;
      py[j] = grp.bullets[j].y;
    }
    platform::ClearCallLog();
    RunThroughAge(FirePattern11, c.e, c.g, 160);
    EXPECT_EQ(grp.colour, 10);
    const auto draws = RandomDraws();
    ASSERT_EQ(draws.size(), 2u * 378);
    for (int k = 0; k < 378; ++k) {
      SCOPED_TRACE(testing::Message() << "bullet " << k);
      const Bullet& b = grp.bullets[k];
      const int j = k / 9;
      // The two draws alternate bullet by bullet: bullet 3 takes draws 6 and 7. Drawing all
      // factors first would break these indices.
      const RandomDraw factor = draws[2 * k], spread = draws[2 * k + 1];  // factor first
      ASSERT_EQ(factor.n, 120);
      ASSERT_EQ(spread.n, 20);
      EXPECT_EQ(b.active, 1);
      EXPECT_EQ(b.motionFactor, factor.result + 10);
      // For k = 20 and a spread of 10: parent 2, fan term (6 - 10 - 5) / 6 = -1.5.
      EXPECT_EQ(b.angle, (k % 7 - spread.result - 5) / 6.0 + h[j] + StoredPi);
      EXPECT_EQ(grp.centreX[j], px[j]);
      EXPECT_EQ(b.x, px[j]);
      EXPECT_EQ(b.y, py[j]);
    }
    RunThroughAge(FirePattern11, c.e, c.g, 163);
    for (int k = 0; k < 378; ++k) {
      const double m = 1 + (k % 3) * 0.25 / 5;
      // Three calls after the split. For k = 2 and a motionFactor of 60 the distance is 3 * 1.1 *
      // 1.1 = 3.63.
      const double s = (grp.bullets[k].motionFactor + 50) / 100;
      EXPECT_NEAR(DistanceFrom(grp.bullets[k], px[k / 9], py[k / 9]), 3 * m * s, 1e-9)
          << "bullet " << k;
    }
    // Running on long after the split also catches stray writes made while the bullets merely
    // move.
    RunThroughAge(FirePattern11, c.e, c.g, 400);

    // Untouched: the next group, the owner's and the next record's own fields, and in this
    // group the angles, the pivots past 41 and the slots past 377.
    EXPECT_TRUE(Contents(next) == nextBefore) << "next group";
    EXPECT_TRUE(OwnFields(enemies[c.e]) == ownerBefore) << "owner";
    EXPECT_TRUE(OwnFields(enemies[c.e + 1]) == followerBefore) << "next record";
    const auto after = Contents(grp);
    const std::size_t header = sizeof(ShotGroup);
    const std::size_t arr = BulletsPerGroup * sizeof(double);
    // `from` and `count` are in bytes. Both vectors come from Contents, so one offset names the
    // same field in each.
    auto equalRange = [&](std::size_t from, std::size_t count) {
      return std::equal(after.begin() + from, after.begin() + from + count, before.begin() + from);
    };
    EXPECT_TRUE(equalRange(header, arr)) << "angles";
    // Pivots are kept per parent, not per bullet, so 42 entries are used and 400 - 42 = 358 must
    // keep their bytes.
    EXPECT_TRUE(equalRange(header + arr + 42 * sizeof(double), 358 * sizeof(double))) << "centreX";
    EXPECT_TRUE(equalRange(header + 2 * arr + 42 * sizeof(double), 358 * sizeof(double)))
        << "centreY";
    EXPECT_TRUE(equalRange(header + 3 * arr + 378 * sizeof(Bullet), 22 * sizeof(Bullet)))
        << "bullets";
  }
}

}  // namespace
