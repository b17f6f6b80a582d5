// The player's ship, its shots, bomb, collision tests, death sequence and gauges.
#pragma once

#include <cstdint>

// The one ship. Every field starts at zero (so a failed image load leaves a
// 0x0 ship with radius 0); the constructor then does ConstructPlayer's work.
struct Player {
  Player(double startX, double startY);  // ConstructPlayer

  double x = 0;
  double y = 0;
  std::int32_t imageNormal = 0;
  std::int32_t imageHit = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t frameCount = 0;
  std::int32_t hitTimer = 0;
  std::int32_t radius = 0;
  std::int32_t imageShotCentre = 0;
  std::int32_t imageShotSide = 0;
  std::int32_t imageCellRed = 0;
  std::int32_t imageCellYellow = 0;
  std::int32_t imageCellGreen = 0;
  std::int32_t imageCellEmpty = 0;
  std::int32_t shotSound = 0;
  std::uint8_t hit = 0;
  std::int32_t imageHpLogo = 0;
  std::uint8_t dead = 0;
  std::int32_t deathTimer = 0;
};

// The constructor's work, in its order; Player's constructor calls it.
void ConstructPlayer(Player& p, double startX, double startY);

struct PlayerShot {
  double x = 0;
  double y = 0;
  std::int32_t active = 0;
};

constexpr int ShotStreams = 3;
constexpr int ShotsPerStream = 15;
extern PlayerShot playerShots[ShotStreams][ShotsPerStream];

extern std::int32_t lives;
extern std::int32_t bombs;
extern std::int32_t bombTimer;

void ResetPlayer();
void UpdatePlayer();
void UpdatePlayerShots(Player* p);
void DrawPlayerShots(Player* p);

void DrawPlayer();
void DrawHud();

void UpdateBomb();
void DrawBombThunder();

void HitEnemiesWithShots();
void HitPlayerWithEnemies();
void HitPlayerWithBullets();
