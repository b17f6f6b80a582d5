#include <cmath>
#include <cstdint>
#include <iterator>

#include "enemies/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/sound_restart.h"

namespace {

// The one distance rule of all three tests: each difference truncated toward
// zero, then the square root truncated, then a strict test against the limit.
bool WithinReach(double ax, double ay, double bx, double by, int limit) {
  const std::int32_t dx = static_cast<std::int32_t>(ax - bx);
  const std::int32_t dy = static_cast<std::int32_t>(ay - by);
  const double squared = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
  const std::int32_t d = static_cast<std::int32_t>(std::sqrt(squared));
  return d < limit;
}

// The centre stream reaches further than the two side streams.
constexpr int shotReach[] = {12, 7, 7};
static_assert(std::size(shotReach) == ShotStreams, "a reach for every stream");
constexpr int BulletReach = 6;

void ShipTakesHit() {
  lives -= 1;
  player->hit = 1;
  RestartSound(soundPlayerHit);
}

}  // namespace

// A spent shot is still tested against the remaining enemies of its pass, so
// one shot can wound every enemy it overlaps in that frame.
void HitEnemiesWithShots() {
  for (int s = 0; s < ShotStreams; ++s) {
    for (PlayerShot& shot : playerShots[s]) {
      if (shot.active != 1) continue;
      for (Enemy& enemy : enemies) {
        if (enemy.alive != 1 || enemy.dying != 0) continue;
        if (!WithinReach(shot.x, shot.y, enemy.x, enemy.y, enemy.radius + shotReach[s])) continue;
        enemy.hp -= 1;
        if (enemy.hp <= 0) {
          enemy.dying = 1;
          if (!IsSmallEnemy(enemy.type))
            StartSound(soundBigKill, 1, 1);
          else
            RestartSound(soundSmallKill);
        }
        enemy.hitFlash = 1;
        shot.active = 0;
      }
    }
  }
}

// Exploding enemies still hurt; nothing looks at `hit` until the frame is over.
void HitPlayerWithEnemies() {
  for (const Enemy& enemy : enemies) {
    if (enemy.alive != 1) continue;
    if (WithinReach(player->x, player->y, enemy.x, enemy.y, enemy.radius + player->radius))
      ShipTakesHit();
  }
}

void HitPlayerWithBullets() {
  const int limit = player->radius + BulletReach;
  for (Enemy& enemy : enemies)
    for (ShotGroup& group : enemy.groups) {
      if (group.inUse != 1) continue;
      for (Bullet& bullet : group.bullets) {
        if (bullet.active != 1 || bullet.cancelled != 0) continue;
        if (!WithinReach(bullet.x, bullet.y, player->x, player->y, limit)) continue;
        ShipTakesHit();
        bullet.active = 0;
      }
    }
}
