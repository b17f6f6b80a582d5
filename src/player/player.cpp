#include "player/player.h"

// Placeholder until this subsystem lands.
PlayerShot playerShots[ShotStreams][ShotsPerStream] = {};
std::int32_t lives = 0;
std::int32_t bombs = 0;
std::int32_t bombTimer = 0;
Player::Player(double startX, double startY) { ConstructPlayer(*this, startX, startY); }
void ConstructPlayer(Player& p, double startX, double startY) { p.x = startX; p.y = startY; }
void ResetPlayer() {}
void UpdatePlayer() {}
void UpdatePlayerShots(Player*) {}
void DrawPlayerShots(Player*) {}
