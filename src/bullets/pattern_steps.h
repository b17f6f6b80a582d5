// Small steps shared by the firing patterns.
#pragma once

#include <cmath>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "shell/stored_pi.h"

inline ShotGroup& GroupOf(int e, int g) { return enemies[e].groups[g]; }

// Once its owner is dying a pattern makes no new bullets; those already out fly on.
inline bool OwnerMayFire(int e) { return enemies[e].dying == 0; }

// Put a bullet at (x, y) and point its heading along the step it just took.
inline void MoveAndHead(Bullet& b, double x, double y) {
  const double fromX = b.x;
  const double fromY = b.y;
  b.x = x;
  b.y = y;
  b.heading = std::atan2(y - fromY, x - fromX);
}
