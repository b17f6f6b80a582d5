#include <cstdint>
#include <iterator>
#include <type_traits>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/stored_pi.h"

namespace {

enum class LookKind : std::uint8_t { Cycling, Spinning, Fixed };

struct BulletLook {
  LookKind kind;
  std::uint8_t image;        // bulletImages entry: the first frame of a cycling look
  std::uint8_t burstFamily;  // row of burstImages
};

constexpr BulletLook bulletLooks[] = {
    {LookKind::Cycling, 0, 0},   {LookKind::Cycling, 3, 1},   {LookKind::Cycling, 6, 2},
    {LookKind::Cycling, 9, 3},   {LookKind::Cycling, 12, 4},  {LookKind::Cycling, 15, 5},
    {LookKind::Spinning, 18, 2}, {LookKind::Spinning, 19, 0}, {LookKind::Spinning, 20, 3},
    {LookKind::Spinning, 21, 1}, {LookKind::Fixed, 22, 3},    {LookKind::Fixed, 23, 0},
    {LookKind::Fixed, 24, 1},    {LookKind::Fixed, 25, 2},
};
constexpr unsigned LookCount = sizeof bulletLooks / sizeof bulletLooks[0];
static_assert(LookCount == BulletLookCount, "a look for every colour");

// Frame offsets of a cycling look, one per 20 frames of the group clock.
constexpr int cycleFrames[] = {0, 1, 0, 2};
static_assert(std::size(cycleFrames) == 4, "the group clock picks its entry with & 3");

// A burst shows the four frames of its family's row, four passes each.
constexpr int BurstFrames = 4;
static_assert(std::extent_v<decltype(burstImages), 1> == BurstFrames, "an image per frame");

// Every look's images lie inside bulletImages, its burst family inside burstImages.
// The first look that reaches outside, or -1.
constexpr int FirstLookOutsideItsImages() {
  int lastCycleFrame = 0;
  for (int f : cycleFrames) lastCycleFrame = f > lastCycleFrame ? f : lastCycleFrame;
  for (unsigned n = 0; n < LookCount; ++n) {
    const BulletLook& l = bulletLooks[n];
    const int last = l.image + (l.kind == LookKind::Cycling ? lastCycleFrame : 0);
    if (last >= int(std::extent_v<decltype(bulletImages)>) ||
        l.burstFamily >= std::extent_v<decltype(burstImages)>)
      return int(n);
  }
  return -1;
}
static_assert(FirstLookOutsideItsImages() == -1, "a look names an image past its table");

// How a group's flying bullets are turned: by one angle for the whole group,
// by each bullet's own spin pace, or not drawn at all (unknown look).
enum class FlyMode { GroupAngle, OwnSpin, Hidden };

// Spin step 1..9 for a bullet spinning at its own pace. A pace of 0 or less
// never comes from the patterns; such a bullet stays on step 1.
inline int OwnSpinStep(int age, int divisor) {
  if (divisor <= 0) return 1;
  return (age / divisor) % 9 + 1;
}

inline bool OutOfBounds(const Bullet& b) {
  return b.x < FieldLeft - BulletMargin || b.x > FieldRight + BulletMargin ||
         b.y < FieldTop - BulletMargin || b.y > FieldBottom + BulletMargin;
}

// Draws, culls and bursts one group's bullets; true while any is left active.
template <FlyMode mode>
bool DrawGroup(ShotGroup& group, int image, double turn, const std::int32_t* burst) {
  const int age = group.age;
  bool anyActive = false;
  for (Bullet& b : group.bullets) {
    if (b.active != 1) continue;
    if (b.cancelled == 0) {
      if constexpr (mode == FlyMode::GroupAngle) {
        DrawImageRotated(static_cast<int>(b.x), static_cast<int>(b.y), 1.0, b.heading - turn, image,
                         1, 0);
      } else if constexpr (mode == FlyMode::OwnSpin) {
        const double spin = StoredTwoPiOver9 * OwnSpinStep(age, b.spinDivisor);
        DrawImageRotated(static_cast<int>(b.x), static_cast<int>(b.y), 1.0, b.heading - spin, image,
                         1, 0);
      }
      // Drawn once where it leaves, then freed.
      if (OutOfBounds(b)) {
        b.active = 0;
        continue;
      }
    } else {
      // Bursting bullets are never culled; they end after their last step.
      const int frame = b.burstFrame / 4;
      if (frame < 0 || frame >= BurstFrames) {
        b.active = 0;
        continue;
      }
      if (burst)
        DrawImageRotated(static_cast<int>(b.x), static_cast<int>(b.y), 1.0,
                         b.heading - StoredPiOver2, burst[frame], 1, 0);
      ++b.burstFrame;
    }
    anyActive = true;
  }
  return anyActive;
}

bool DrawGroupInLook(ShotGroup& group) {
  const unsigned look = static_cast<unsigned>(group.colour);
  if (look >= LookCount) return DrawGroup<FlyMode::Hidden>(group, -1, 0.0, nullptr);

  const BulletLook& l = bulletLooks[look];
  const std::int32_t* burst = burstImages[l.burstFamily];
  switch (l.kind) {
    case LookKind::Cycling: {
      // The mask keeps the index in the table even for a clock that wrapped.
      const int frame = cycleFrames[(group.age / 20) & 3];
      return DrawGroup<FlyMode::GroupAngle>(group, bulletImages[l.image + frame], StoredPiOver2,
                                            burst);
    }
    case LookKind::Spinning:
      // The rotating rings step together, every 6 frames of the group clock.
      if (group.pattern == 23 || group.pattern == 24) {
        const double spin = StoredTwoPiOver9 * ((group.age / 6) % 9 + 1);
        return DrawGroup<FlyMode::GroupAngle>(group, bulletImages[l.image], spin, burst);
      }
      return DrawGroup<FlyMode::OwnSpin>(group, bulletImages[l.image], 0.0, burst);
    case LookKind::Fixed: break;
  }
  return DrawGroup<FlyMode::GroupAngle>(group, bulletImages[l.image], StoredPiOver2, burst);
}

}  // namespace

// The release of finished groups happens per group right after its bullets are
// drawn: drawing one group touches no other, so this equals a separate pass.
void DrawBullets() {
  for (Enemy& enemy : enemies)
    for (ShotGroup& group : enemy.groups)
      if (group.inUse == 1 && !DrawGroupInLook(group)) group.inUse = 0;
}
