// Ring and wave patterns 15 to 22: one algorithm over a table of constants.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "bullets/pattern_steps.h"
#include "bullets/patterns.h"
#include "shell/assets.h"
#include "shell/sound_restart.h"

namespace {

// Where the first bullet of wave w >= 1 takes its angle from; wave 0 always starts at the
// aim plus firstOffset[0].
enum class WaveStart {
  Aim,                // aim + firstOffset[w % 2]
  PreviousWaveStart,  // the previous wave's first bullet + waveStep
  SlotBefore,         // the slot just before + waveStep
};

struct RingPattern {
  int waves;
  int perWave;
  int interval;  // frames between waves
  WaveStart start;
  double firstOffset[2];  // by wave parity
  double waveStep;
  double bulletStep;       // added to the slot before, slot after slot
  bool thirdFromFirst;     // the third bullet mirrors the second about the wave's first
  double motionFactor[2];  // by wave parity
  int fastUntilAge;        // 4 px a frame while the group's age is at most this
  bool shotSound;
};

constexpr double P = StoredPi;
constexpr double FastSpeed = 4;

// clang-format off
constexpr int FirstRingPattern = 15;
constexpr RingPattern ringPatterns[] = {
    // 15: ten rings of 40, the odd ones half a step round and faster.
    {10, 40, 20, WaveStart::Aim, {0.0, P / 40}, 0.0, P / 20, false, {1.0, 1.5}, -1, true},
    // 16: six rings of 48.
    {6, 48, 6, WaveStart::Aim, {0.0, 0.0}, 0.0, P / 24, false, {1.0, 1.0}, -1, false},
    // 17: six rings of 12, each turned from the one before.
    {6, 12, 6, WaveStart::PreviousWaveStart, {0.0, 0.0}, P / 30, P / 6, false, {1.0, 1.0}, -1,
     false},
    // 18: eight three-way bursts.
    {8, 3, 3, WaveStart::Aim, {0.0, 0.0}, 0.0, P / 12, true, {2.0, 2.0}, -1, false},
    // 19: a sweep of twelve single bullets, counter-clockwise.
    {12, 1, 3, WaveStart::SlotBefore, {P / 4, 0.0}, -(P / 30), 0.0, false, {1.0, 1.0}, 3, false},
    // 20: its mirror image.
    {12, 1, 3, WaveStart::SlotBefore, {-(P / 4), 0.0}, P / 30, 0.0, false, {1.0, 1.0}, 3, false},
    // 21: six fans of twelve, clockwise.
    {6, 12, 3, WaveStart::Aim, {-(P / 6), -(P / 6)}, 0.0, P / 20, false, {1.0, 1.0}, 18, false},
    // 22: six fans of twelve, counter-clockwise from pi/5.
    {6, 12, 3, WaveStart::Aim, {P / 5, P / 5}, 0.0, -(P / 20), false, {1.0, 1.0}, 18, false},
};
// clang-format on
static_assert(std::size(ringPatterns) == 22 - FirstRingPattern + 1, "patterns 15 to 22");

// Wave w fills slots w * perWave onwards: every wave must fit the group, and the
// direction cache beside it. The number of the first pattern that does not, or 0.
constexpr int FirstOverflowingPattern() {
  for (unsigned n = 0; n < std::size(ringPatterns); ++n) {
    const RingPattern& p = ringPatterns[n];
    if (p.waves <= 0 || p.perWave <= 0 || p.interval <= 0 || p.waves * p.perWave > BulletsPerGroup)
      return FirstRingPattern + int(n);
  }
  return 0;
}
static_assert(FirstOverflowingPattern() == 0, "waves times bullets per wave overflow the group");

double FirstAngle(const RingPattern& p, const ShotGroup& grp, int w) {
  const int slot = w * p.perWave;
  if (w == 0 || p.start == WaveStart::Aim) return Aim(grp) + p.firstOffset[w % 2];
  if (p.start == WaveStart::PreviousWaveStart)
    return grp.bullets[slot - p.perWave].angle + p.waveStep;
  return grp.bullets[slot - 1].angle + p.waveStep;
}

void CreateWave(const RingPattern& p, ShotGroup& grp, int w) {
  const int first = w * p.perWave;
  for (int k = 0; k < p.perWave; ++k) {
    Bullet& b = grp.bullets[first + k];
    CreateBullet(b);
    b.x = grp.originX;
    b.y = grp.originY;
    if (k == 0)
      b.angle = FirstAngle(p, grp, w);
    else if (k == 2 && p.thirdFromFirst)
      b.angle = grp.bullets[first].angle - p.bulletStep;
    else
      b.angle = grp.bullets[first + k - 1].angle + p.bulletStep;
    b.motionFactor = p.motionFactor[w % 2];
    if (p.shotSound) RestartSound(soundEnemyShot);
  }
}

// A ring bullet keeps its angle from its wave on, so its step's cos and sin
// are kept beside it rather than taken again every frame. An entry holds for
// the very angle (bit for bit) it was taken from; cos and sin are never both
// zero, so a zeroed entry is never taken for one.
struct Direction {
  std::uint64_t angleBits;
  double cos, sin;
};
Direction directions[EnemyCount * GroupsPerEnemy][BulletsPerGroup];

inline const Direction& DirectionOf(Direction& d, double angle) {
  const auto bits = std::bit_cast<std::uint64_t>(angle);
  if (d.angleBits != bits || (d.cos == 0 && d.sin == 0))
    d = {bits, std::cos(angle), std::sin(angle)};
  return d;
}

void FireRingPattern(int pattern, int e, int g) {
  const RingPattern& p = ringPatterns[pattern - FirstRingPattern];
  ShotGroup& grp = GroupOf(e, g);

  // A dying owner misses its wave for good.
  if (OwnerMayFire(e) && grp.age % p.interval == 0 && grp.age / p.interval < p.waves)
    CreateWave(p, grp, grp.age / p.interval);

  const bool fast = grp.age <= p.fastUntilAge;
  const int slots = p.waves * p.perWave;
  Direction* cached = directions[e * GroupsPerEnemy + g];
  for (int k = 0; k < slots; ++k) {
    Bullet& b = grp.bullets[k];
    if (b.active != 1) continue;
    const double speed = fast ? FastSpeed : 2 * b.motionFactor;
    const Direction& d = DirectionOf(cached[k], b.angle);
    b.x += speed * d.cos;
    b.y += speed * d.sin;
  }
}

}  // namespace

void FirePattern15(int e, int g) { FireRingPattern(15, e, g); }
void FirePattern16(int e, int g) { FireRingPattern(16, e, g); }
void FirePattern17(int e, int g) { FireRingPattern(17, e, g); }
void FirePattern18(int e, int g) { FireRingPattern(18, e, g); }
void FirePattern19(int e, int g) { FireRingPattern(19, e, g); }
void FirePattern20(int e, int g) { FireRingPattern(20, e, g); }
void FirePattern21(int e, int g) { FireRingPattern(21, e, g); }
void FirePattern22(int e, int g) { FireRingPattern(22, e, g); }
