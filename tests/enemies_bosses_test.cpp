// Mid-boss and boss scripts and their hit-point bar.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy.h"
#include "enemies/scripts.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Fixture that drives one enemy in slot 0 by setting its age by hand and running the dispatch once
// per age. Position carries over from one age to the next, so ages must be run in order and
// without gaps for the expected coordinates to hold.
class BossScripts : public HeadlessGameTest {
 protected:
  // Spawns the script's enemy at (300, -10) and runs it through the dispatch
  // at ages firstAge..lastAge; returns the requests it made, freeing each group.
  std::vector<Request> Fly(int movePattern, int lastAge, int firstAge = 1) {
    // Respawning into slot 0 puts the enemy back at its start, so the loops below can fly one
    // script after another without inheriting the last one's position.
    SpawnEnemy(0, 5, 500, movePattern, 300.0, -10.0);
    return Continue(firstAge, lastAge);
  }
  // Goes on from wherever the enemy now stands, with no respawn; the caller picks the first age,
  // normally one past the last age already run.
  std::vector<Request> Continue(int firstAge, int lastAge) {
    std::vector<Request> out;
    for (int a = firstAge; a <= lastAge; ++a) {
      enemies[0].age = a;
      MoveEnemies();
      TakeRequests(0, a, out);
    }
    return out;
  }
};

constexpr int MidBoss1 = 15, MidBoss2 = 22, MidBoss3 = 23;
constexpr int Boss1 = 16, Boss2 = 17, Boss3 = 18;

// The full bar is 320 wide, from x 170 to 490. Up to age 150 its length follows age alone: age 75
// gives 160, so x2 is 330 even with 3 hit points. From age 151 it is hit points times scale, cut
// to a whole number: 499 * 0.64 = 319.36 gives 489.
TEST_F(BossScripts, HpBarFillsThenFollowsHitPoints) {
  if (!platform::IsHeadless()) GTEST_SKIP() << "needs the headless platform";
  colourWhite = 0xffffff;
  colourHpBar = 0xf3f3f3;
  struct Case {
    int age, hp;
    double scale;
    int x2;
  };
  // Each scale maps full hit points to the 320 width: 500 * 0.64 and 1200 * 0.2666... both give
  // 320.
  const double mid = 0.64, boss = 0.26666666666666666;
  const Case cases[] = {
      {0, 500, mid, 170},    {1, 500, mid, 172},   {15, 500, mid, 202},  {75, 500, mid, 330},
      {150, 500, mid, 490},  {150, 100, mid, 490}, {151, 500, mid, 490}, {151, 250, mid, 330},
      {151, 499, mid, 489},  {151, 1, mid, 170},   {151, 100, mid, 234}, {151, 1200, boss, 490},
      {151, 600, boss, 330}, {151, 4, boss, 171},  {151, 3, boss, 170},  {75, 3, boss, 330},
  };
  for (const Case& c : cases) {
    enemies[3].age = c.age;
    enemies[3].hp = c.hp;
    // Cleared for each case, so that exactly one text and one rectangle can be expected below.
    platform::ClearCallLog();
    DrawHpBar(3, c.scale);
    auto texts = CallsOf("DrawTextAt");
    auto bars = CallsOf("DrawRectangle");
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(TextArg(texts[0], "text"), "HP");
    EXPECT_EQ(IntArg(texts[0], "x"), 145);
    EXPECT_EQ(IntArg(texts[0], "y"), 15);
    EXPECT_EQ(IntArg(texts[0], "colour"), 0xffffff);
    EXPECT_EQ(IntArg(bars[0], "x1"), 170);
    EXPECT_EQ(IntArg(bars[0], "y1"), 20);
    EXPECT_EQ(IntArg(bars[0], "x2"), c.x2) << "age " << c.age << " hp " << c.hp;
    EXPECT_EQ(IntArg(bars[0], "y2"), 24);
    EXPECT_EQ(IntArg(bars[0], "colour"), 0xf3f3f3);
    EXPECT_EQ(IntArg(bars[0], "filled"), 1);
  }
}

TEST_F(BossScripts, BarIsDrawnOnEveryRunBeforeAnythingElse) {
  if (!platform::IsHeadless()) GTEST_SKIP() << "needs the headless platform";
  for (int code : {MidBoss1, MidBoss2, MidBoss3, Boss1, Boss2, Boss3}) {
    platform::ClearCallLog();
    Fly(code, 2000);
    // One rectangle for each age from 1 to 2000, which takes in age 40, when nothing else happens,
    // and the mid-bosses' departure from 1800.
    EXPECT_EQ(CallsOf("DrawRectangle").size(), 2000u) << "script " << code;
  }
}

TEST_F(BossScripts, EntryEndsAtAge40AndMidBossesLeaveFrom1800) {
  struct Case {
    int code;
    double x1799, y1799;
  };
  const Case cases[] = {
      {MidBoss1, 282.0, 89.0}, {MidBoss2, 300.0, 107.0}, {MidBoss3, 282.0, 89.0},
      {Boss1, 300.0, 107.0},   {Boss2, 0.0, 0.0},        {Boss3, 300.0, 107.0},
  };
  for (const Case& c : cases) {
    Fly(c.code, 39);
    // The entry covers 117 in 39 ages, 3.0 an age: -10 + 39 * 3 = 107.
    EXPECT_EQ(enemies[0].y, 107.0) << "script " << c.code;
    Continue(40, 40);  // age 40 draws only the bar
    EXPECT_EQ(enemies[0].x, 300.0) << "script " << c.code;
    EXPECT_EQ(enemies[0].y, 107.0) << "script " << c.code;
    // The zeros in this script's row are fillers and are never compared; its drift has a test of
    // its own below.
    if (c.code == Boss2) continue;
    std::vector<Request> late = Continue(41, 1799);
    EXPECT_EQ(enemies[0].x, c.x1799) << "script " << c.code;
    EXPECT_EQ(enemies[0].y, c.y1799) << "script " << c.code;
    late = Continue(1800, 1801);
    bool leaves = c.code == MidBoss1 || c.code == MidBoss2 || c.code == MidBoss3;
    // Ages 1800 and 1801 together move a mid-boss by 2 right and 2 up, for example from (282, 89)
    // to (284, 87). After that it must request nothing more.
    if (leaves) {
      EXPECT_EQ(enemies[0].x, c.x1799 + 2.0) << "script " << c.code;
      EXPECT_EQ(enemies[0].y, c.y1799 - 2.0) << "script " << c.code;
      EXPECT_TRUE(Continue(1802, 4000).empty()) << "script " << c.code;
    }
  }
}

// Flying to age 2600 goes well past the departure at 1800, so the totals also prove that no
// request comes after the last one listed. MidBoss1 makes its last request at (300, 107), before
// the move that leaves it at (282, 89) by age 1799.
TEST_F(BossScripts, MidBossesRequestsUntilTheyLeave) {
  struct Case {
    int code;
    std::size_t total;
    Request last;
  };
  const Case cases[] = {
      {MidBoss1, 24, {1760, 16, 5, 300.0, 107.0}},
      {MidBoss2, 22, {1790, 20, 1, 300.0, 107.0}},
      {MidBoss3, 12, {1680, 7, 2, 282.0, 89.0}},
  };
  for (const Case& c : cases) {
    std::vector<Request> requests = Fly(c.code, 2600);
    ASSERT_EQ(requests.size(), c.total) << "script " << c.code;
    const Request& last = requests.back();
    EXPECT_EQ(last.age, c.last.age) << "script " << c.code;
    EXPECT_EQ(last.pattern, c.last.pattern) << "script " << c.code;
    EXPECT_EQ(last.colour, c.last.colour) << "script " << c.code;
    EXPECT_EQ(last.x, c.last.x) << "script " << c.code;
    EXPECT_EQ(last.y, c.last.y) << "script " << c.code;
    EXPECT_EQ(requests.front().age, 70) << "script " << c.code;
  }
}

TEST_F(BossScripts, BossesFirstRequestsAndRequestsPerCycle) {
  struct Case {
    int code;
    int cycle;
    std::size_t perCycle;
    Request at50, at60;
  };
  // The positions pin the movement as well as the requests: they equal 10 steps from (300, 107) by
  // age 50 and 19 by age 60. With Boss2's step of 1.5 that is 300 + 15 = 315, then 300 + 28.5 =
  // 328.5.
  const Case cases[] = {
      {Boss1, 1700, 23, {50, 26, 7, 280.0, 107.0}, {60, 22, 2, 262.0, 107.0}},
      {Boss2, 1500, 13, {50, 26, 9, 315.0, 92.0}, {60, 15, 0, 328.5, 78.5}},
      {Boss3, 1900, 20, {50, 26, 7, 285.0, 92.0}, {60, 7, 3, 271.5, 78.5}},
  };
  for (const Case& c : cases) {
    std::vector<Request> first = Fly(c.code, 60);
    ASSERT_EQ(first.size(), 2u) << "script " << c.code;
    for (const auto& [got, want] : {std::pair{first[0], c.at50}, std::pair{first[1], c.at60}}) {
      EXPECT_EQ(got.age, want.age) << "script " << c.code;
      EXPECT_EQ(got.pattern, want.pattern) << "script " << c.code;
      EXPECT_EQ(got.colour, want.colour) << "script " << c.code;
      EXPECT_EQ(got.x, want.x) << "script " << c.code;
      EXPECT_EQ(got.y, want.y) << "script " << c.code;
    }
    // The first cycle contains the entry, so its requests are dropped and only the next two are
    // counted. Each window runs from a multiple of the cycle to one age before the next, so a
    // request on the boundary is counted once.
    Continue(61, c.cycle - 1);
    EXPECT_EQ(Continue(c.cycle, 2 * c.cycle - 1).size(), c.perCycle) << "script " << c.code;
    EXPECT_EQ(Continue(2 * c.cycle, 3 * c.cycle - 1).size(), c.perCycle) << "script " << c.code;
  }
}

TEST_F(BossScripts, StageTwoBossDriftsEachCycleOthersReturn) {
  Fly(Boss2, 1500);
  EXPECT_EQ(enemies[0].x, 301.5);
  EXPECT_EQ(enemies[0].y, 105.5);
  Continue(1501, 3000);
  EXPECT_EQ(enemies[0].x, 303.0);
  EXPECT_EQ(enemies[0].y, 104.0);
  for (int code : {Boss1, Boss3}) {
    int cycle = code == Boss1 ? 1700 : 1900;
    Fly(code, 2 * cycle);
    EXPECT_EQ(enemies[0].x, 300.0) << "script " << code;
    EXPECT_EQ(enemies[0].y, 107.0) << "script " << code;
  }
}

// Ages 46 to 60 include 50 and 60, where a living Boss1 makes requests, so an empty result shows
// that dying stopped it.
TEST_F(BossScripts, DyingStopsTheScriptAndItsBar) {
  Fly(Boss1, 45);
  double x = enemies[0].x;
  enemies[0].dying = 1;
  // Drops the bars drawn during ages 1 to 45, which would otherwise fail the last check.
  platform::ClearCallLog();
  std::vector<Request> after = Continue(46, 60);
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(enemies[0].x, x);
  EXPECT_TRUE(CallsOf("DrawRectangle").empty());
}

}  // namespace
