#include <algorithm>
#include <cmath>
#include <cstdint>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr double HalfPi = 1.5707965;

// Explosion frames by step (explodeTimer / 2, at most 13); NoImage draws
// nothing. Small enemies and mid-bosses play six frames out and back, bosses
// the nine big frames with a bounce in the middle.
constexpr int NoImage = -1;
constexpr int LastStep = 12;

struct ExplosionKind {
  const std::int32_t* images;
  int frames[14];
};

constexpr ExplosionKind explosionKinds[3] = {
    {smallExplosionImages, {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, NoImage, NoImage, NoImage}},
    {explosionImages, {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, NoImage, NoImage, NoImage}},
    {bigExplosionImages, {0, 1, 2, 3, 4, 5, 6, 5, 4, 5, 6, 7, 8, NoImage}},
};

// Types 0 to 4 are small enemies, 5 and 6 mid-bosses, 7 to 9 bosses.
const ExplosionKind& ExplosionOf(int type) {
  if (type <= 4) return explosionKinds[0];
  if (type <= 6) return explosionKinds[1];
  return explosionKinds[2];
}

// True once the enemy is far enough outside the field to be dropped. The
// bottom edge uses half the height, the top edge the full height.
bool IsOutsideField(const Enemy& en) {
  if (en.x < (140 - en.width * 0.5) - 30) return true;
  if (en.x > (en.width * 0.5 + 500) + 30) return true;
  if ((en.y - en.height / 2) - 30 > 480) return true;
  if ((en.y + en.height) + 30 < 0) return true;
  return false;
}

void DrawLiving(Enemy& en) {
  if (en.type > 4)
    en.facing = HalfPi;
  else
    en.facing = std::atan2(player->y - en.y, player->x - en.x);
  int image = en.hitFlash == 1 ? en.imageHit : en.imageNormal;
  DrawImageRotated(int(en.x), int(en.y), 1.0, en.facing - HalfPi, image, 1, 0);
  if (en.hitFlash == 1) en.hitFlash = 0;
  if (IsOutsideField(en)) en.alive = 0;
}

void DrawExplosion(Enemy& en) {
  int step = std::min(en.explodeTimer / 2, 13);
  const ExplosionKind& kind = ExplosionOf(en.type);
  int frame = kind.frames[step];
  if (frame != NoImage)
    DrawImageRotated(int(en.x), int(en.y), 1.0, 0.0, kind.images[frame], 1, 0);
  en.explodeTimer += 1;
  if (step == LastStep) en.alive = 0;
}

}  // namespace

void DrawEnemies() {
  for (Enemy& en : enemies) {
    if (en.alive != 1) continue;
    if (en.dying == 0)
      DrawLiving(en);
    else
      DrawExplosion(en);
  }
  if (warningOn == 1) DrawBossWarning();
}
