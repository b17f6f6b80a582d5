// Aimed and spread patterns 1 to 10.
#include <cmath>
#include <iterator>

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

// Each pattern's waves: how many, how many bullets each, and the frames between them.
// Wave w fills slots w * perWave onwards, so all of them must fit one group.
struct Waves {
  int count;
  int perWave;
  int period;
  // Also the bound of each pattern's movement loop, so slots beyond it are left alone.
  constexpr int Slots() const { return count * perWave; }
};

constexpr int RingSize = 20;  // patterns 6 and 7

constexpr Waves pattern2 = {4, 1, 5};
constexpr Waves fan = {15, 1, 1};  // patterns 3 and 4
constexpr Waves pattern5 = {200, 1, 1};
constexpr Waves pattern6 = {2, RingSize, 5};
constexpr Waves pattern7 = {10, RingSize, 20};
constexpr Waves pattern8 = {240, 1, 1};
constexpr Waves pattern9 = {200, 1, 1};
constexpr Waves pattern10 = {4, 3, 10};

// The period must be positive because WaveAt divides by it.
constexpr bool Fits(const Waves& w) {
  return w.count > 0 && w.perWave > 0 && w.period > 0 && w.Slots() <= BulletsPerGroup;
}
static_assert(Fits(pattern2) && Fits(fan) && Fits(pattern5) && Fits(pattern6) && Fits(pattern7) &&
                  Fits(pattern8) && Fits(pattern9) && Fits(pattern10),
              "waves times bullets per wave overflow the group");

// The wave number fired at this age, or -1: waves leave every `period` frames
// from age 0.
inline int WaveAt(int age, int period, int waves) {
  // With period 20 and 10 waves, age 40 gives wave 2, age 41 gives -1, and age 200 would be wave
  // 10, which is past the last and also gives -1.
  if (age < 0 || age % period != 0) return -1;
  const int w = age / period;
  return w < waves ? w : -1;
}

// The direction is left to the caller, who must store it before the bullet is moved: in
// group.angles[k] or in b.angle, whichever the pattern's movement loop reads.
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
  for (int k = first; k < first + RingSize; ++k) {
    CreateAtOrigin(group, k);
    // The anchor's angle must be stored before the call, since the other bullets add to it; the
    // anchor itself is skipped so that it keeps that value. Counting by k works for later rings
    // too: slot 25 gets a whole turn plus a quarter, the same direction as slot 5.
    if (k != anchor) group.angles[k] = k * StoredTwoPi / RingSize + group.angles[anchor];
    if (sound) RestartSound(soundEnemyShot);
  }
}

// Patterns 3 and 4: a fan of 15 bullets, one per frame, whose sideways speed
// is the aim's own (4) or mirrored (3).
template <bool mirrored>
void FireFan(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, fan.period, fan.count);
  if (i >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, i);
    group.angles[i] = Aim(group);
    RestartSound(soundEnemyShot);
  }
  // Slots not fired yet move as well, which does no harm because CreateAtOrigin puts them back on
  // the firing point.
  for (int k = 0; k < fan.Slots(); ++k) {
    Bullet& b = group.bullets[k];
    // The slot number adds a constant sideways drift: -2.5 px a frame for slot 0, none for slot 10
    // and +1 for slot 14.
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
  // The new bullet takes its first step in the same call that creates it.
  Advance(group.bullets[0], group.angles[0], 4);
}

void FirePattern2(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int k = WaveAt(group.age, pattern2.period, pattern2.count);
  if (k >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, k);
    // All four bullets steer by this one entry, so each new shot also sets the direction of those
    // already out.
    group.angles[0] = Aim(group);
    RestartSound(soundEnemyShot);
  }
  for (int n = 0; n < pattern2.Slots(); ++n) Advance(group.bullets[n], group.angles[0], 4);
}

void FirePattern3(int e, int g) { FireFan<true>(e, g); }

void FirePattern4(int e, int g) { FireFan<false>(e, g); }

void FirePattern5(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, pattern5.period, pattern5.count);
  if (i >= 0 && OwnerMayFire(e)) {
    CreateAtOrigin(group, i);
    // Only the first bullet aims; the rest build on the slot before, so slot 10 leaves 1 radian
    // round from slot 0.
    group.angles[i] = i == 0 ? Aim(group) : group.angles[i - 1] + StreamTurn;
  }
  for (int k = 0; k < pattern5.Slots(); ++k) Advance(group.bullets[k], group.angles[k], 2);
}

void FirePattern6(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, pattern6.period, pattern6.count);
  if (w >= 0 && OwnerMayFire(e)) {
    // The second ring, at age 5, reuses this aim and follows the first along the same 20
    // directions, 15 px behind at 3 px a frame.
    if (w == 0) group.angles[0] = Aim(group);
    FireRing(group, RingSize * w, 0, false);
  }
  AdvanceActive(group, 0, pattern6.Slots(), 1.5 * 2);
}

void FirePattern7(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, pattern7.period, pattern7.count);
  if (w >= 0 && OwnerMayFire(e)) {
    // Each ring takes a fresh aim, stored in its own first slot before FireRing reads it.
    group.angles[RingSize * w] = AimNow(group);
    FireRing(group, RingSize * w, RingSize * w, true);
  }
  AdvanceActive(group, 0, pattern7.Slots(), 2 * 2);
}

void FirePattern8(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, pattern8.period, pattern8.count);
  if (i >= 0 && OwnerMayFire(e)) {
    Bullet& b = CreateAtOrigin(group, i);
    // Drawing divides the group's age by this to choose the spin step, so a larger value spins the
    // bullet more slowly.
    b.spinDivisor = RandomUpTo(10) + 4;
    const int spread = RandomUpTo(1500);
    // Thousandths of a radian, centred on the aim: a draw of 750 flies straight along it, 300
    // flies 0.45 radians to one side.
    b.angle = spread / 1000.0 + AimNow(group) - 0.75;
  }
  for (int k = 0; k < pattern8.Slots(); ++k) {
    Bullet& b = group.bullets[k];
    if (b.active != 1) continue;
    b.x += std::cos(b.angle) * 2.4;
    b.y += std::sin(b.angle) * 2.4;
  }
}

void FirePattern9(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int i = WaveAt(group.age, pattern9.period, pattern9.count);
  if (i >= 0 && OwnerMayFire(e)) {
    Bullet& b = CreateAtOrigin(group, i);
    b.angle = i == 0 ? Aim(group) : group.bullets[i - 1].angle + StreamTurn;
  }
  // Taken from the group's age, so the whole stream swings together, up to 2 px a frame each way,
  // over about 251 frames.
  const double sway = 2 * std::sin(group.age / 40.0);
  for (int k = 0; k < pattern9.Slots(); ++k) {
    Bullet& b = group.bullets[k];
    b.x = b.x + (2 * std::cos(b.angle) + sway);
    b.y = b.y + 2 * std::sin(b.angle) * SwayFlatten;
  }
}

void FirePattern10(int e, int g) {
  ShotGroup& group = enemies[e].groups[g];
  const int w = WaveAt(group.age, pattern10.period, pattern10.count);
  if (w >= 0 && OwnerMayFire(e)) {
    // Aimed once per wave, so the outer two bullets sit exactly 30 degrees either side of the
    // middle one.
    const double aim = Aim(group);
    const double spread[] = {aim, aim + StoredPiOver6, aim - StoredPiOver6};
    static_assert(std::size(spread) == pattern10.perWave);
    for (int j = 0; j < pattern10.perWave; ++j) {
      // Wave 2 fills slots 6, 7 and 8.
      CreateAtOrigin(group, pattern10.perWave * w + j);
      group.angles[pattern10.perWave * w + j] = spread[j];
      RestartSound(soundEnemyShot);
    }
  }
  AdvanceActive(group, 0, pattern10.Slots(), 4);
}
