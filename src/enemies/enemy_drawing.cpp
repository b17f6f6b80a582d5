#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/stored_pi.h"

namespace {

// Explosion frames by step (explodeTimer / 2, at most 13); NoImage draws
// nothing. Small enemies and mid-bosses play six frames out and back, bosses
// the nine big frames with a bounce in the middle.
constexpr int NoImage = -1;
constexpr int Steps = 14;
constexpr int LastStep = 12;
static_assert(LastStep < Steps);

struct ExplosionKind {
  const std::int32_t* images;
  int imageCount;
  int frames[Steps];
};

template <typename Images>
constexpr int CountOf = int(std::extent_v<Images>);

constexpr ExplosionKind explosionKinds[3] = {
    {smallExplosionImages,
     CountOf<decltype(smallExplosionImages)>,
     {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, NoImage, NoImage, NoImage}},
    {explosionImages,
     CountOf<decltype(explosionImages)>,
     {5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, NoImage, NoImage, NoImage}},
    {bigExplosionImages,
     CountOf<decltype(bigExplosionImages)>,
     {0, 1, 2, 3, 4, 5, 6, 5, 4, 5, 6, 7, 8, NoImage}},
};

// Every frame is NoImage or one of its kind's images.
constexpr bool FramesFitTheirImages() {
  for (const ExplosionKind& kind : explosionKinds)
    for (int frame : kind.frames)
      if (frame != NoImage && (frame < 0 || frame >= kind.imageCount)) return false;
  return true;
}
static_assert(FramesFitTheirImages(), "an explosion frame past its image table");

const ExplosionKind& ExplosionOf(int type) {
  if (IsSmallEnemy(type)) return explosionKinds[0];
  if (IsMidBoss(type)) return explosionKinds[1];
  return explosionKinds[2];
}

// True once the enemy is far enough outside the field to be dropped. The
// bottom edge uses half the height, the top edge the full height.
bool IsOutsideField(const Enemy& en) {
  if (en.x < (FieldLeft - en.width * 0.5) - EnemyMargin) return true;
  if (en.x > (en.width * 0.5 + FieldRight) + EnemyMargin) return true;
  if ((en.y - en.height / 2) - EnemyMargin > FieldBottom) return true;
  if ((en.y + en.height) + EnemyMargin < FieldTop) return true;
  return false;
}

void DrawLiving(Enemy& en) {
  // Small enemies turn to the ship; the bigger ones face straight down.
  if (!IsSmallEnemy(en.type))
    en.facing = StoredPiOver2;
  else
    en.facing = std::atan2(player->y - en.y, player->x - en.x);
  int image = en.hitFlash == 1 ? en.imageHit : en.imageNormal;
  DrawImageRotated(int(en.x), int(en.y), 1.0, en.facing - StoredPiOver2, image, 1, 0);
  if (en.hitFlash == 1) en.hitFlash = 0;
  if (IsOutsideField(en)) en.alive = 0;
}

void DrawExplosion(Enemy& en) {
  int step = std::min(en.explodeTimer / 2, Steps - 1);
  const ExplosionKind& kind = ExplosionOf(en.type);
  int frame = kind.frames[step];
  if (frame != NoImage) DrawImageRotated(int(en.x), int(en.y), 1.0, 0.0, kind.images[frame], 1, 0);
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
