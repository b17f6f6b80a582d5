// Rotating rings (23, 24), the turning stream (25), the random spray (26) and the fountain (27).
#include <cmath>

#include "bullets/pattern_steps.h"
#include "bullets/patterns.h"
#include "platform/platform.h"

namespace {

constexpr int RingBullets = 48;
constexpr double RingTurn = StoredPiOver2000;  // a frame
constexpr double RingHeadingOffset = 40;       // radians, as the look table expects

constexpr int StreamBullets = 60;
constexpr double StreamTurn = 0.20000000298023224;  // 0.2f widened
constexpr double StreamSpeed = 2;

constexpr int SprayBullets = 120;
constexpr double SpraySpeed = 2.4;

constexpr int FountainBullets = 200;
constexpr double FountainSpeedX = 2;
constexpr double FountainGravity = 0.03;

static_assert(RingBullets <= BulletsPerGroup && StreamBullets <= BulletsPerGroup &&
                  SprayBullets <= BulletsPerGroup && FountainBullets <= BulletsPerGroup,
              "a pattern's bullets overflow the group");
static_assert(FountainBullets <= FountainSlots, "one vertical speed per fountain slot");

// sign +1 turns the ring clockwise on screen, -1 mirrors it about the firing point's vertical.
void FireRotatingRing(int e, int g, double sign) {
  ShotGroup& grp = GroupOf(e, g);
  if (grp.age == 0) {
    for (int i = 0; i < RingBullets; ++i) CreateBullet(grp.bullets[i]);
    grp.bullets[0].angle = Aim(grp);
    for (int i = 1; i < RingBullets; ++i)
      grp.bullets[i].angle = i * StoredTwoPi / RingBullets + grp.bullets[0].angle;
  }
  const int a = grp.age;
  for (int i = 0; i < RingBullets; ++i) {
    Bullet& b = grp.bullets[i];
    const double fromX = b.x;
    const double fromY = b.y;
    b.angle = b.angle + RingTurn;
    b.x = sign > 0 ? std::cos(b.angle) * a + grp.originX : grp.originX - std::cos(b.angle) * a;
    b.y = std::sin(b.angle) * a + grp.originY;
    b.heading = std::atan2(b.y - fromY, b.x - fromX) - sign * RingHeadingOffset;
  }
}

}  // namespace

void FirePattern23(int e, int g) { FireRotatingRing(e, g, 1); }
void FirePattern24(int e, int g) { FireRotatingRing(e, g, -1); }

void FirePattern25(int e, int g) {
  ShotGroup& grp = GroupOf(e, g);
  const bool mayFire = OwnerMayFire(e);
  for (int i = 0; i < StreamBullets; ++i) {
    Bullet& b = grp.bullets[i];
    if (mayFire && grp.age == i) {
      CreateBullet(b);
      b.x = grp.originX;
      b.y = grp.originY;
      grp.angles[i] = i == 0 ? Aim(grp) : grp.angles[i - 1] + StreamTurn;
    }
    // Every slot of the range moves, created yet or not.
    b.x += StreamSpeed * std::cos(grp.angles[i]);
    b.y += StreamSpeed * std::sin(grp.angles[i]);
  }
}

void FirePattern26(int e, int g) {
  ShotGroup& grp = GroupOf(e, g);
  const int i = grp.age;
  if (OwnerMayFire(e) && i >= 0 && i < SprayBullets) {
    Bullet& b = grp.bullets[i];
    CreateBullet(b);
    b.x = grp.originX;
    b.y = grp.originY;
    b.spinDivisor = RandomUpTo(10) + 4;
    b.angle = RandomUpTo(6000) / 1000.0 + AimNow(grp) - 0.75;
  }
  for (int k = 0; k < SprayBullets; ++k) {
    Bullet& b = grp.bullets[k];
    if (b.active != 1) continue;
    b.x += std::cos(b.angle) * SpraySpeed;
    b.y += std::sin(b.angle) * SpraySpeed;
  }
}

// The vertical speeds live in fountainSpeedY, shared by every fountain group: groups with
// the same bullet in flight each add gravity to the one entry.
void FirePattern27(int e, int g) {
  ShotGroup& grp = GroupOf(e, g);
  const int i = grp.age;
  if (OwnerMayFire(e) && i >= 0 && i < FountainBullets) {
    Bullet& b = grp.bullets[i];
    CreateBullet(b);
    b.x = grp.originX;
    b.y = grp.originY;
    const double away = AimNow(grp) + StoredPi;
    const int r = RandomUpTo(1000);
    b.angle = i % 2 == 0 ? away + r / 1000.0 : away - r / 1000.0;
    fountainSpeedY[i] = 2 * std::sin(b.angle);
  }
  for (int k = 0; k < FountainBullets; ++k) {
    Bullet& b = grp.bullets[k];
    if (b.active != 1) continue;
    fountainSpeedY[k] += FountainGravity;
    b.x += FountainSpeedX * std::cos(b.angle);
    b.y += fountainSpeedY[k];
  }
}
