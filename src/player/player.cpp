/*
 * Moves the ship, fires and advances its shots, and times how long a hit lasts. UpdatePlayer works
 * through a frame in a fixed order: keys move the ship, the bomb may be armed, UpdatePlayerShots
 * fires from the new position, and then lives and the hit timer are settled. Shots live in a fixed
 * table with one row per stream, matching the rows of streams, and a shot's active flag alone
 * tells whether its slot is free. ConstructPlayer and ResetPlayer load the images and empty that
 * table.
 */
#include "player/player.h"

#include <iterator>

#include "platform/platform.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/keys.h"

PlayerShot playerShots[ShotStreams][ShotsPerStream] = {};
std::int32_t lives = 0;
std::int32_t bombs = 0;
std::int32_t bombTimer = 0;

namespace {

// The ship's nine images, in the order they are loaded.
struct ShipImage {
  // A pointer to member, so the table can fill the fields of whichever Player is passed in.
  std::int32_t Player::*handle;
  const char* file;
};
constexpr ShipImage shipImages[] = {
    {&Player::imageNormal, "img/player/player0.png"},
    {&Player::imageHit, "img/player/player1.png"},
    {&Player::imageShotCentre, "img/player/shot0.png"},
    {&Player::imageShotSide, "img/player/shot1.png"},
    {&Player::imageCellRed, "img/player/powerR.png"},
    {&Player::imageCellYellow, "img/player/powerY.png"},
    {&Player::imageCellGreen, "img/player/powerG.png"},
    {&Player::imageCellEmpty, "img/player/powerB.png"},
    {&Player::imageHpLogo, "img/player/hpLogo.png"},
};

// Where each stream's shot leaves the ship and how far it drifts sideways
// per frame: centre, left, right.
struct ShotStream {
  double offsetX;
  double offsetY;
  double drift;
};
constexpr ShotStream streams[] = {
    {0.0, -15.0, 0.0},
    {-8.0, -2.0, -1.0},
    {8.0, -2.0, 1.0},
};
static_assert(std::size(streams) == ShotStreams, "a row for every stream");

constexpr double ShipStep = 2.0;
constexpr double ShotSpeed = 10.0;
constexpr int VolleyEvery = 5;
constexpr int HitFrames = 70;

void LoadShipImages(Player& p) {
  for (const ShipImage& image : shipImages) p.*image.handle = LoadImageFile(image.file);
}

void FreeAllShots() {
  for (auto& stream : playerShots)
    for (PlayerShot& shot : stream) shot.active = 0;
}

bool Held(int key) { return keySnapshot[key] == 1; }

}  // namespace

Player::Player(double startX, double startY) { ConstructPlayer(*this, startX, startY); }

void ConstructPlayer(Player& p, double startX, double startY) {
  p.x = startX;
  p.y = startY;
  LoadShipImages(p);
  QueryImageSize(p.imageNormal, &p.width, &p.height);
  // Integer steps: a width of 50 gives 25 * 5 / 100 = 1, and a width below 40 gives 0.
  p.radius = ((p.width / 2) * 5) / 100;
  p.shotSound = LoadSoundFile("sound/shoot2.wav", 3, -1);
  FreeAllShots();
}

// The caller has just released every image, so nothing is deleted here.
void ResetPlayer() {
  LoadShipImages(*player);
  player->frameCount = 0;
  player->hitTimer = 0;
  player->deathTimer = 0;
  player->hit = 0;
  player->dead = 0;
  FreeAllShots();
}

void UpdatePlayer() {
  Player& p = *player;
  // Integer halves; each key clamps on its own, so opposite keys cancel.
  const int halfW = p.width / 2;
  const int halfH = p.height / 2;
  // With a 50-pixel-wide ship halfW is 25, so the keys cannot carry x outside 165 to 475.
  if (Held(KeyLeft)) {
    p.x -= ShipStep;
    if (p.x - halfW < FieldLeft) p.x = halfW + FieldLeft;
  }
  if (Held(KeyRight)) {
    p.x += ShipStep;
    if (p.x + halfW > FieldRight) p.x = FieldRight - halfW;
  }
  if (Held(KeyUp)) {
    p.y -= ShipStep;
    if (p.y - halfH < ShipTop) p.y = halfH + ShipTop;
  }
  if (Held(KeyDown)) {
    p.y += ShipStep;
    if (p.y + halfH > ShipBottom) p.y = ShipBottom - halfH;
  }

  // Only arms the bomb; the stock is taken when it goes off.
  if (Held(KeyX) && bombs > 0 && bombTimer == 0 && p.dead == 0) bombTimer = 60;

  UpdatePlayerShots(&p);

  if (lives <= 0) p.dead = 1;

  // ShipTakesHit leaves hitTimer alone, so a further hit does not extend the count. The flag drops
  // when the timer reaches 71.
  if (p.hit == 1) {
    p.hitTimer += 1;
    if (p.hitTimer > HitFrames) {
      p.hit = 0;
      p.hitTimer = 0;
    }
  }
  p.frameCount += 1;
}

void UpdatePlayerShots(Player* p) {
  // Fires on frame counts 0, 5, 10 and so on while the key is held; pressed at 6, it waits until
  // 10.
  if (Held(KeyZ) && p->frameCount % VolleyEvery == 0) {
    for (int s = 0; s < ShotStreams; ++s) {
      for (PlayerShot& shot : playerShots[s]) {
        // The first free slot is taken, and a full stream skips the volley. A centre shot from row
        // 400 starts at 385 and is freed on its 41st step, so steady fire there needs nine of the
        // 15 slots.
        if (shot.active != 0) continue;
        shot.active = 1;
        shot.x = p->x + streams[s].offsetX;
        shot.y = p->y + streams[s].offsetY;
        // Never restarted: a volley every 5 frames would chop it up.
        if (IsSoundPlaying(p->shotSound) == 0) StartSound(p->shotSound, 1, 1);
        break;
      }
    }
  }

  // New shots move in the frame they are fired: a centre shot from row 400 is already at 375 when
  // drawn.
  for (int s = 0; s < ShotStreams; ++s) {
    for (PlayerShot& shot : playerShots[s]) {
      if (shot.active != 1) continue;
      shot.x += streams[s].drift;
      shot.y -= ShotSpeed;
      if (shot.y < ShotDropTop) shot.active = 0;
    }
  }
}

void DrawPlayerShots(Player* p) {
  for (int s = 0; s < ShotStreams; ++s) {
    const int image = s == 0 ? p->imageShotCentre : p->imageShotSide;
    for (const PlayerShot& shot : playerShots[s])
      if (shot.active == 1)
        DrawImageRotated(static_cast<int>(shot.x), static_cast<int>(shot.y), 1.0, 0.0, image, 1, 0);
  }
}
