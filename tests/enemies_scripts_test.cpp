// Movement scripts of ordinary enemies, driven through the dispatch one age at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/enemy.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/stored_pi.h"
#include "support/call_log.h"
#include "support/enemy_table.h"
#include "support/game_test.h"

namespace {

// Fixture that flies one enemy in slot 0 from a chosen start. Each flight respawns it and begins
// again at age 1, so a test can look at several ages of a script by flying it repeatedly.
class OrdinaryScripts : public HeadlessGameTest {
 protected:
  // Runs the script of movePattern at ages 1..lastAge, as the play frame does.
  std::vector<Request> Fly(int movePattern, double x, double y, int lastAge) {
    SpawnEnemy(0, 0, 1, movePattern, x, y);
    std::vector<Request> requests;
    for (int a = 1; a <= lastAge; ++a) {
      enemies[0].age = a;
      MoveEnemies();
      TakeRequests(0, a, requests);
    }
    return requests;
  }
};

// Departure steps begin at age 351. The request at 375 sees 24 of them and the one at 450 sees 99;
// firing after the step would give 25 and 100. By age 500 all 150 have been made.
TEST_F(OrdinaryScripts, Script2ComesDownFiresEvery75AndFiresBeforeEachDepartureStep) {
  std::vector<Request> requests = Fly(2, 190.0, -10.0, 49);
  EXPECT_EQ(enemies[0].y, -10.0 + 196.0);  // 49 frames of 4.0
  requests = Fly(2, 190.0, -10.0, 500);
  ASSERT_EQ(requests.size(), 6u);
  for (std::size_t k = 0; k < requests.size(); ++k) {
    EXPECT_EQ(requests[k].age, 75 * int(k + 1));
    EXPECT_EQ(requests[k].pattern, 2);
    EXPECT_EQ(requests[k].colour, 1);
    EXPECT_EQ(requests[k].x, 190.0);
  }
  EXPECT_EQ(requests[3].y, 186.0);             // age 300: still holding
  EXPECT_EQ(requests[4].y, 186.0 - 4.0 * 24);  // age 375: 24 steps up (351..374) so far
  EXPECT_EQ(requests[5].y, 186.0 - 4.0 * 99);  // age 450
  EXPECT_EQ(enemies[0].y, 186.0 - 4.0 * 150);
}

TEST_F(OrdinaryScripts, StraightScriptsApproachFireAndDepart) {
  struct Case {
    int code;
    std::vector<int> fireAges;
    int pattern, colour;
    double afterApproachX, afterApproachY;  // x, y when holding (spawned at 300, -10)
    int lastAge;
    double finalX, finalY;
  };
  // Each lastAge lies a few steps into the departure, so the final position fixes the age at which
  // it began: script 8 has made 20 steps of 4.0 by age 400, so its first was at 381. Scripts 3 and
  // 4 never hold but move 3.0 an age on both axes, 270 in 90 ages.
  const Case cases[] = {
      {7, {20, 370}, 8, 9, 300.0, 66.0, 700, 300.0, 66.0 - 4.0 * 50},
      {8, {50, 290}, 10, 4, 300.0, 186.0, 400, 300.0, 186.0 - 4.0 * 20},
      {10, {80}, 10, 4, 300.0, 137.5, 130, 300.0 - 2.5 * 10, 137.5 + 2.5 * 10},
      {11, {80}, 10, 4, 300.0, 137.5, 130, 300.0 + 2.5 * 10, 137.5 + 2.5 * 10},
      {12, {60, 250}, 25, 2, 300.0, 88.0, 360, 300.0, 88.0 - 4.0 * 10},
      {13, {60, 250}, 26, 8, 300.0, 88.0, 410, 300.0, 88.0 - 4.0 * 10},
      {14, {60, 250}, 16, 0, 300.0, 88.0, 310, 300.0, 88.0 - 4.0 * 10},
      {19, {60, 250}, 17, 1, 300.0, 88.0, 310, 300.0, 88.0 - 4.0 * 10},
      {3, {30, 60, 90}, 1, 0, 0.0, 0.0, 90, 300.0 + 270.0, -10.0 + 270.0},
      {4, {30, 60, 90}, 1, 0, 0.0, 0.0, 90, 300.0 - 270.0, -10.0 + 270.0},
  };
  for (const Case& c : cases) {
    std::vector<Request> requests = Fly(c.code, 300.0, -10.0, c.lastAge);
    ASSERT_EQ(requests.size(), c.fireAges.size()) << "script " << c.code;
    for (std::size_t k = 0; k < requests.size(); ++k) {
      EXPECT_EQ(requests[k].age, c.fireAges[k]) << "script " << c.code;
      EXPECT_EQ(requests[k].pattern, c.pattern) << "script " << c.code;
      EXPECT_EQ(requests[k].colour, c.colour) << "script " << c.code;
      // A zero here marks a script with no holding position, so only its request ages, pattern and
      // colour are checked.
      if (c.afterApproachY != 0.0) {
        EXPECT_EQ(requests[k].x, c.afterApproachX) << "script " << c.code;
        EXPECT_EQ(requests[k].y, c.afterApproachY) << "script " << c.code;
      }
    }
    EXPECT_EQ(enemies[0].x, c.finalX) << "script " << c.code;
    EXPECT_EQ(enemies[0].y, c.finalY) << "script " << c.code;
  }
}

// The comparisons are exact, so the expected values must multiply by StoredPi first and divide
// second, as the scripts do. Another grouping or another pi constant can differ in the last bit
// and fail.
TEST_F(OrdinaryScripts, SineScriptsMultiplyByPiBeforeDividing) {
  // Script 6 at age 20: no sideways step (sin 0), down by 2.5 sin(10 pi / 160).
  Fly(6, 200.0, -10.0, 19);
  EXPECT_EQ(enemies[0].y, -10.0 + 2.5 * 19);
  Fly(6, 200.0, -10.0, 20);
  EXPECT_EQ(enemies[0].x, 200.0);
  EXPECT_EQ(enemies[0].y, -10.0 + 2.5 * 19 + 2.5 * std::sin((10 * StoredPi) / 160));

  // Script 9 mirrors script 6 sideways.
  Fly(6, 200.0, -10.0, 21);
  // Saved before the next flight, which reuses slot 0 and overwrites the position.
  double x6 = enemies[0].x, y6 = enemies[0].y;
  Fly(9, 200.0, -10.0, 21);
  EXPECT_EQ(enemies[0].x, 200.0 - 2.5 * std::sin((1 * StoredPi) / 160));
  EXPECT_EQ(x6, 200.0 + 2.5 * std::sin((1 * StoredPi) / 160));
  EXPECT_EQ(enemies[0].y, y6);

  // Script 5 at age 1 and 2; it requests (1, 2) every 80.
  Fly(5, 180.0, -10.0, 1);
  EXPECT_EQ(enemies[0].x, 180.0 + 5.0 * std::sin((1 * StoredPi) / 40));
  // One step of 1.5 down from -10.
  EXPECT_EQ(enemies[0].y, -8.5);
  std::vector<Request> requests = Fly(5, 180.0, -10.0, 160);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].age, 80);
  EXPECT_EQ(requests[1].age, 160);
  EXPECT_EQ(requests[1].pattern, 1);
  EXPECT_EQ(requests[1].colour, 2);
  // This y already includes the step of age 160: -10 + 240 = 230. Script 2 differs, as it fires
  // before its departure step.
  EXPECT_EQ(requests[1].y, -10.0 + 1.5 * 160);

  // Three requests in 300 ages, the last at age 300 itself, so the flight must include that age.
  requests = Fly(6, 160.0, -10.0, 300);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].age, 300);
  EXPECT_EQ(requests[2].pattern, 1);
  EXPECT_EQ(requests[2].colour, 2);
}

}  // namespace
