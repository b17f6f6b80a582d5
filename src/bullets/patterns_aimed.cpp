// Aimed and spread patterns 1 to 10.
#include <cmath>

#include "bullets/pattern_steps.h"
#include "bullets/patterns.h"
#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/sound_restart.h"
#include "shell/stored_pi.h"

namespace {

constexpr double StreamTurn = 0.10000000149011612;  // 0.1f widened
constexpr double SwayFlatten = 0.699999988079071;   // 0.7f widened

// The wave number fired at this age, or -1: waves leave every `period` frames
// from age 0.
inline int WaveAt(int age, int period, int waves) {
  if (age < 0 || age % period != 0) return -1;
  const int w = age / period;
  return w < waves ? w : -1;
}

inline Bullet& CreateAtOrigin(ShotGroup& group, int k) {
  Bullet& b = group.bullets[k];
  CreateBullet(b);
  b.x = group.originX;
  b.y = group.originY;
  return b;
}

inline void Advance(Bullet& b, double angle, double speed) {
  b.x += speed * std::cos(angle);
  b.y += speed * std::sin(angle);
}

// Bullets first..last-1 along their entry of `angles`, active ones only.
inline void AdvanceActive(ShotGroup& group, int first, int last, double speed) {
  for (int k = first; k < last; ++k)
    if (group.bullets[k].active == 1) Advance(group.bullets[k], group.angles[k], speed);
}

// Twenty bullets from `first`, spaced a twentieth of a turn by their group
// number and turned by the angle already stored for `anchor`.
void FireRing(ShotGroup& group, int first, int anchor, bool sound) {
  for (int k = first; k < first + 20; ++k) {
    CreateAtOrigin(group, k);
    if (k != anchor) group.angles[k] = k * StoredTwoPi / 20 + group.angles[anchor];
    if (sound) RestartSound(soundEnemyShot);
  }
}

// Patterns 3 and 4: a fan of 15 bullets, one per frame, whose sideways speed
// is the aim's own (4) or mirrored (3).
template <bool mirrored>
void FireFan(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, 1, 15);
  if (i >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, i);
    group.angles[i] = Aim(group);
    RestartSound(soundEnemyShot);
  }
  for (int k = 0; k < 15; ++k) {
    Bullet& b = group.bullets[k];
    const double across = 2 * std::cos(group.angles[k]) + static_cast<double>(k - 10) * 0.25;
    if constexpr (mirrored)
      b.x = b.x - across;
    else
      b.x = b.x + across;
    b.y += 2 * std::sin(group.angles[k]);
  }
}

}  // namespace

void FirePattern1(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  if (group.age == 0) {
    CreateAtOrigin(group, 0);
    group.angles[0] = Aim(group);
  }
  Advance(group.bullets[0], group.angles[0], 4);
}

void FirePattern2(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int k = WaveAt(group.age, 5, 4);
  if (k >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, k);
    group.angles[0] = Aim(group);
    RestartSound(soundEnemyShot);
  }
  for (int n = 0; n < 4; ++n) Advance(group.bullets[n], group.angles[0], 4);
}

void FirePattern3(int e, int g) { FireFan<true>(e, g); }

void FirePattern4(int e, int g) { FireFan<false>(e, g); }

void FirePattern5(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, 1, 200);
  if (i >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, i);
    group.angles[i] = i == 0 ? Aim(group) : group.angles[i - 1] + StreamTurn;
  }
  for (int k = 0; k < 200; ++k) Advance(group.bullets[k], group.angles[k], 2);
}

void FirePattern6(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, 5, 2);
  if (w >= 0 && OwnerMayFire(e)) {
    if (w == 0) group.angles[0] = Aim(group);
    FireRing(group, 20 * w, 0, false);
  }
  AdvanceActive(group, 0, 40, 1.5 * 2);
}

void FirePattern7(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, 20, 10);
  if (w >= 0 && OwnerMayFire(e)) {
    group.angles[20 * w] = AimNow(group);
    FireRing(group, 20 * w, 20 * w, true);
  }
  AdvanceActive(group, 0, 200, 2 * 2);
}

void FirePattern8(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, 1, 240);
  if (i >= 0 && OwnerMayFire(e)) {
    Bullet& b = CreateAtOrigin(group, i);
    b.spinDivisor = RandomUpTo(10) + 4;
    const int spread = RandomUpTo(1500);
    b.angle = spread / 1000.0 + AimNow(group) - 0.75;
  }
  for (int k = 0; k < 240; ++k) {
    Bullet& b = group.bullets[k];
    if (b.active != 1) continue;
    b.x += std::cos(b.angle) * 2.4;
    b.y += std::sin(b.angle) * 2.4;
  }
}

void FirePattern9(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, 1, 200);
  if (i >= 0 && OwnerMayFire(e)) {
    Bullet& b = CreateAtOrigin(group, i);
    b.angle = i == 0 ? Aim(group) : group.bullets[i - 1].angle + StreamTurn;
  }
  const double sway = 2 * std::sin(group.age / 40.0);
  for (int k = 0; k < 200; ++k) {
    Bullet& b = group.bullets[k];
    b.x = b.x + (2 * std::cos(b.angle) + sway);
    b.y = b.y + 2 * std::sin(b.angle) * SwayFlatten;
  }
}

void FirePattern10(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, 10, 4);
  if (w >= 0 && OwnerMayFire(e)) {
    const double aim = Aim(group);
    const double spread[3] = {aim, aim + StoredPiOver6, aim - StoredPiOver6};
    for (int j = 0; j < 3; ++j) {
      CreateAtOrigin(group, 3 * w + j);
      group.angles[3 * w + j] = spread[j];
      RestartSound(soundEnemyShot);
    }
  }
  AdvanceActive(group, 0, 12, 4);
}
