/*
 * Owns the per-bullet storage of the shot groups and drives the groups in use. Each group header
 * in the enemy table points into four static pools at one slot number, so the pools can be cleared
 * without the headers. FireShotGroup fills a header and sets inUse; RunFirePatterns then hands the
 * group to its pattern function, by enemy and group index, and AgeShotGroups advances its age. A
 * group must be bound before its arrays are used.
 */
#include "bullets/shot_group.h"

#include <cmath>
#include <cstring>

#include "bullets/patterns.h"
#include "enemies/enemy.h"
#include "player/player.h"
#include "shell/game_state.h"

double fountainSpeedY[FountainSlots] = {};

namespace {
// The 100 must match EnemyCount: the last group bound takes slot 99 * 70 + 69 = 6999.
constexpr int GroupCount = 100 * GroupsPerEnemy;  // the enemy table's groups
double anglePool[GroupCount][BulletsPerGroup];
double centreXPool[GroupCount][BulletsPerGroup];
double centreYPool[GroupCount][BulletsPerGroup];
Bullet bulletPool[GroupCount][BulletsPerGroup];
}  // namespace

void BindShotGroupStorage(ShotGroup& group, int slot) {
  group.angles.data = anglePool[slot];
  group.centreX.data = centreXPool[slot];
  group.centreY.data = centreYPool[slot];
  group.bullets.data = bulletPool[slot];
}

namespace {
constexpr unsigned char zeroSlice[sizeof(Bullet) * BulletsPerGroup] = {};

template <typename T>
void ClearSlice(T (&slice)[BulletsPerGroup]) {
  static_assert(sizeof slice <= sizeof zeroSlice);
  if (std::memcmp(slice, zeroSlice, sizeof slice) != 0) std::memset(slice, 0, sizeof slice);
}
}  // namespace

void ClearShotGroupStorage() {
  for (int slot = 0; slot < GroupCount; ++slot) {
    ClearSlice(anglePool[slot]);
    ClearSlice(centreXPool[slot]);
    ClearSlice(centreYPool[slot]);
    ClearSlice(bulletPool[slot]);
  }
}

void CreateBullet(Bullet& b) {
  b.active = 1;
  b.cancelled = 0;
  b.burstFrame = 0;
}

// y grows downward, so a target straight below the origin gives +pi/2.
double Aim(const ShotGroup& g) { return std::atan2(g.targetY - g.originY, g.targetX - g.originX); }

double AimNow(const ShotGroup& g) {
  return std::atan2(player->y - g.originY, player->x - g.originX);
}

namespace {

using FirePatternFn = void (*)(int e, int g);

// Pattern number n runs firePatterns[n - 1].
constexpr FirePatternFn firePatterns[] = {
    FirePattern1,  FirePattern2,  FirePattern3,  FirePattern4,  FirePattern5,  FirePattern6,
    FirePattern7,  FirePattern8,  FirePattern9,  FirePattern10, FirePattern11, FirePattern12,
    FirePattern13, FirePattern14, FirePattern15, FirePattern16, FirePattern17, FirePattern18,
    FirePattern19, FirePattern20, FirePattern21, FirePattern22, FirePattern23, FirePattern24,
    FirePattern25, FirePattern26, FirePattern27,
};
constexpr unsigned PatternCount = sizeof firePatterns / sizeof firePatterns[0];
static_assert(PatternCount == FirePatternCount, "a function for every pattern number");

}  // namespace

void RunFirePatterns() {
  // The enemy's alive flag is not consulted, so the groups of a dead enemy keep running for as
  // long as inUse is 1.
  for (int e = 0; e < EnemyCount; ++e) {
    const ShotGroup* groups = enemies[e].groups;
    for (int g = 0; g < GroupsPerEnemy; ++g) {
      if (groups[g].inUse != 1) continue;
      // Unsigned wrap sends 0 and negatives past the table too.
      const unsigned slot = static_cast<unsigned>(groups[g].pattern) - 1u;
      // Pattern 27 gives slot 26 and runs; 28 gives 27 and is skipped.
      if (slot < PatternCount) firePatterns[slot](e, g);
    }
  }
}

void AgeShotGroups() {
  for (Enemy& enemy : enemies)
    for (ShotGroup& group : enemy.groups)
      if (group.inUse == 1) ++group.age;
}
