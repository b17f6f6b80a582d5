#include "bullets/shot_group.h"

#include <cmath>

#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"

double fountainSpeedY[200] = {};

namespace {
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

void CreateBullet(Bullet& b) {
  b.active = 1;
  b.cancelled = 0;
  b.burstFrame = 0;
}

double Aim(const ShotGroup& g) { return std::atan2(g.targetY - g.originY, g.targetX - g.originX); }

double AimNow(const ShotGroup& g) {
  return std::atan2(player->y - g.originY, player->x - g.originX);
}

void PlayEnemyShotSound() {
  if (IsSoundPlaying(soundEnemyShot) == 1) HaltSound(soundEnemyShot);
  StartSound(soundEnemyShot, 1, 1);
}

// Placeholder until the pattern dispatch lands.
void RunFirePatterns() {}
void AgeShotGroups() {}
