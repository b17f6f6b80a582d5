#include <algorithm>
#include <type_traits>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

// The ship's explosion, two frames per step: bigExplosionImages entry per
// step, -1 once it has burnt out.
constexpr int DeathSteps = 13;
constexpr int deathExplosion[DeathSteps + 1] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 5, 6, 7, 8, -1};

constexpr bool DeathStepsFitTheImages() {
  for (int entry : deathExplosion)
    if (entry >= int(std::extent_v<decltype(bigExplosionImages)>)) return false;
  return deathExplosion[DeathSteps] < 0;  // burnt out at the last step
}
static_assert(DeathStepsFitTheImages(), "a death step past the big explosion images");

constexpr int GameOverAfter = 200;

// Life gauge cells 1 to 6: red, red, yellow, yellow, green, green.
constexpr int LifeCells = 6;
constexpr std::int32_t Player::*lifeCellImages[LifeCells] = {
    &Player::imageCellRed,    &Player::imageCellRed,   &Player::imageCellYellow,
    &Player::imageCellYellow, &Player::imageCellGreen, &Player::imageCellGreen,
};
constexpr int BombSlots = 3;

void DrawAtShip(int image) {
  DrawImageRotated(static_cast<int>(player->x), static_cast<int>(player->y), 1.0, 0.0, image, 1, 0);
}

// Nothing of the lost game may carry into the next one.
void WipeEnemyTable() {
  for (Enemy& enemy : enemies) {
    enemy.alive = 0;
    for (ShotGroup& group : enemy.groups) {
      if (group.inUse != 1) continue;
      group.inUse = 0;
      for (Bullet& bullet : group.bullets)
        if (bullet.active == 1) bullet.active = 0;
    }
  }
}

void SwitchToGameOver() {
  scene = SceneGameOver;
  WipeEnemyTable();
  // A boss warning still running would halt the game-over music later in this
  // frame and resume in the next game; it ends with the game instead.
  if (warningOn != 0) {
    warningOn = 0;
    warningTimer = 0;
    SetDrawTint(255, 255, 255);
  }
  HaltMusic();
  StartMusicFile("sotetsu.mid", 3);
}

void DrawDeathSequence() {
  const int step = std::min(player->deathTimer / 2, DeathSteps);
  const int entry = deathExplosion[step];
  if (entry >= 0) DrawAtShip(bigExplosionImages[entry]);
  if (player->deathTimer > GameOverAfter) SwitchToGameOver();
  player->deathTimer += 1;
}

}  // namespace

void DrawPlayer() {
  if (player->dead == 1) {
    DrawDeathSequence();
    return;
  }
  DrawAtShip(player->hit == 1 ? player->imageHit : player->imageNormal);
  DrawPlayerShots(player);
  if (bombTimer > 0) DrawBombThunder();
}

void DrawHud() {
  DrawImageAt(505, 350, player->imageHpLogo, 1);
  for (int k = 1; k <= LifeCells; ++k) DrawImageAt(490 + 20 * k, 400, player->imageCellEmpty, 0);
  // More than six lives never happens in play; the gauge simply stays full.
  const int shown = std::min(lives, LifeCells);
  for (int k = 1; k <= shown; ++k)
    DrawImageAt(490 + 20 * k, 400, player->*lifeCellImages[k - 1], 0);

  DrawImageAt(505, 200, imageBombLogo, 1);
  for (int j = 0; j < BombSlots; ++j) DrawImageAt(510 + 30 * j, 240, imageBombSlot, 1);
  for (int j = 0; j < bombs; ++j) DrawImageAt(510 + 30 * j, 240, imageBombIcon, 1);
}
