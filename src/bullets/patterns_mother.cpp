// Mother-bullet bursts: one bullet flies the diagonal for 60 frames, then bursts into 400.
#include <cmath>

#include "bullets/pattern_steps.h"
#include "bullets/patterns.h"
#include "platform/platform.h"
#include "shell/assets.h"

namespace {

constexpr int BurstAge = 60;
constexpr double Diagonal = StoredPiOver4;  // down and to the right
constexpr double MotherSpeed = 4;

// sign is +1 for the right-hand pattern and -1 for its mirror image; only the horizontal
// offsets flip, so both draw with the same heading.
void FireMotherBurst(int e, int g, double sign, int burstColour) {
  ShotGroup& grp = GroupOf(e, g);
  Bullet& mother = grp.bullets[0];

  if (grp.age == 0) {
    StartSound(soundSwing, 1, 1);
    mother.x = grp.originX;
    mother.y = grp.originY;
    CreateBullet(mother);
    grp.angles[0] = Diagonal;
    mother.heading = Diagonal;
  }

  if (grp.age == BurstAge) {
    grp.colour = burstColour;
    StartSound(soundSwing, 1, 1);
    // Every speed is drawn before any direction.
    for (int k = 0; k < BulletsPerGroup; ++k) {
      grp.bullets[k].motionFactor = RandomUpTo(80) + 5;
      grp.centreX[k] = mother.x;
      grp.centreY[k] = mother.y;
    }
    for (int k = 0; k < BulletsPerGroup; ++k) {
      Bullet& b = grp.bullets[k];
      CreateBullet(b);
      const int r = RandomUpTo(40);
      b.angle = (k % 7 - r - 5) / 6.0 + mother.heading + StoredPi;
    }
  }

  if (grp.age < BurstAge) {
    mother.x = mother.x + sign * std::cos(grp.angles[0]) * MotherSpeed;
    mother.y = mother.y + std::sin(grp.angles[0]) * MotherSpeed;
    return;
  }
  const int t = grp.age - BurstAge;
  for (int k = 0; k < BulletsPerGroup; ++k) {
    Bullet& b = grp.bullets[k];
    const double m = 1 + (k % 3) * 0.25 / 5;
    const double s = (b.motionFactor + 50) / 100;
    const double radius = t * m * s;
    MoveAndHead(b, grp.centreX[k] + sign * std::cos(b.angle) * radius,
                grp.centreY[k] + std::sin(b.angle) * radius);
  }
}

}  // namespace

void FirePattern13(int e, int g) { FireMotherBurst(e, g, 1, 2); }
void FirePattern14(int e, int g) { FireMotherBurst(e, g, -1, 0); }
