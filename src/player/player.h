// The player's ship, its shots, bomb, collision tests, death sequence and gauges.
#pragma once

#include <cstdint>

struct Player {
  Player(double startX, double startY);  // ConstructPlayer

  double x;
  double y;
  std::int32_t imageNormal;
  std::int32_t imageHit;
  std::int32_t width;
  std::int32_t height;
  std::int32_t frameCount;
  std::int32_t hitTimer;
  std::int32_t radius;
  std::int32_t imageShotCentre;
  std::int32_t imageShotSide;
  std::int32_t imageCellRed;
  std::int32_t imageCellYellow;
  std::int32_t imageCellGreen;
  std::int32_t imageCellEmpty;
  std::int32_t shotSound;
  std::uint8_t hit;
  std::int32_t imageHpLogo;
  std::uint8_t dead;
  std::int32_t deathTimer;
};

// The constructor's work, in its order; Player's constructor calls it.
void ConstructPlayer(Player& p, double startX, double startY);

struct PlayerShot {
  double x;
  double y;
  std::int32_t active;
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
