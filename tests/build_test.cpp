#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "support/game_test.h"

namespace {

using Tables = GameTest;

TEST_F(Tables, StartZeroed) { EXPECT_EQ(enemies[99].groups[69].bullets[399].active, 0); }

// Every group owns its own slice of bullet storage: writing one group's last
// slot leaves the neighbouring groups untouched.
TEST_F(Tables, GroupStorageIsPerGroup) {
  enemies[3].groups[5].bullets[399].x = 7.0;
  enemies[3].groups[5].angles[399] = 1.0;
  EXPECT_EQ(enemies[3].groups[6].bullets[0].x, 0.0);
  EXPECT_EQ(enemies[4].groups[5].bullets[399].x, 0.0);
  EXPECT_EQ(enemies[3].groups[6].angles[0], 0.0);
  EXPECT_NE(&enemies[99].groups[69].bullets[399], &enemies[0].groups[0].bullets[399]);
}

}  // namespace
