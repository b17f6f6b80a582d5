// Small steps shared by the burst and ring patterns (11 to 27).
#pragma once

#include <cmath>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"

// The program's pi and its multiples, as the patterns store them.
inline constexpr double StoredPi = 3.141593;
inline constexpr double StoredTwoPi = 6.283186;

inline ShotGroup& GroupOf(int e, int g) { return enemies[e].groups[g]; }

// Put a bullet at (x, y) and point its heading along the step it just took.
inline void MoveAndHead(Bullet& b, double x, double y) {
  const double fromX = b.x;
  const double fromY = b.y;
  b.x = x;
  b.y = y;
  b.heading = std::atan2(y - fromY, x - fromX);
}
