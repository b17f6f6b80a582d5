#include <type_traits>

#include "enemies/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/sound_restart.h"

namespace {

constexpr int BombGoesOff = 59;     // the stock is taken and cancelling starts here
constexpr int BombDamageFrom = 39;  // enemies are worn down from here to 1
constexpr int ThunderFrom = 39;     // the thunder shows from here down
constexpr int ThunderTickEvery = 5;
constexpr int ThunderFrames = 7;  // one image per 5 frames, round and round
static_assert(std::extent_v<decltype(thunderImages)> == ThunderFrames, "an image per frame");

// Every bullet in flight turns harmless, the groups of dead enemies' records too.
void CancelAllBullets() {
  for (Enemy& enemy : enemies)
    for (ShotGroup& group : enemy.groups) {
      if (group.inUse != 1) continue;
      for (Bullet& bullet : group.bullets)
        if (bullet.active == 1) bullet.cancelled = 1;
    }
}

// Dying enemies are hit again too: they are still alive while they explode.
void DamageAllEnemies() {
  for (Enemy& enemy : enemies) {
    if (enemy.alive != 1) continue;
    enemy.hp -= 1;
    if (enemy.hp <= 0) {
      enemy.dying = 1;
      RestartSound(soundSmallKill);
    }
    enemy.hitFlash = 1;
  }
}

}  // namespace

void UpdateBomb() {
  const int t = bombTimer;
  if (t == BombGoesOff) {
    StartSound(soundBomb, 1, 1);
    bombs -= 1;
  }
  if (t <= BombGoesOff) CancelAllBullets();
  if (t >= 1 && t <= BombDamageFrom) DamageAllEnemies();
  bombTimer = t - 1;
}

// Runs on paused frames as well, so a frozen timer keeps one image and may
// tick on every such frame.
void DrawBombThunder() {
  const int t = bombTimer;
  if (t > ThunderFrom) return;
  SetBlendMode(2, 255);
  DrawImageAt(FieldLeft, FieldTop, thunderImages[(t / 5) % ThunderFrames], 0);
  SetBlendMode(0, 0);
  if (t % ThunderTickEvery == 0) StartSound(soundThunderTick, 1, 1);
}
