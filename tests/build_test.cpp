#include <gtest/gtest.h>

#include "enemies/enemy.h"

TEST(Tables, StartZeroed) {
  EXPECT_EQ(enemies[99].groups[69].bullets[399].active, 0);
}
