// Shot groups and bullets: one firing of one pattern by one enemy.
#pragma once

#include <cstdint>

constexpr int GroupsPerEnemy = 70;
constexpr int BulletsPerGroup = 400;

struct Bullet {
  std::int32_t active;
  std::int32_t burstFrame;
  std::int32_t spinDivisor;
  std::uint8_t cancelled;
  double x;
  double y;
  double angle;
  double heading;
  double motionFactor;
};

struct ShotGroup {
  std::int32_t inUse;
  std::int32_t pattern;
  std::int32_t age;
  std::int32_t colour;
  double originX;
  double originY;
  double targetX;
  double targetY;
  double angles[BulletsPerGroup];
  double centreX[BulletsPerGroup];
  double centreY[BulletsPerGroup];
  Bullet bullets[BulletsPerGroup];
};

// Vertical speeds of the fountain pattern's bullets, shared by all its groups.
extern double fountainSpeedY[200];

// Steps every firing pattern shares.
void CreateBullet(Bullet& b);           // active 1, cancelled 0, burstFrame 0
double Aim(const ShotGroup& g);         // toward the player at the fire request
double AimNow(const ShotGroup& g);      // toward the player now
void PlayEnemyShotSound();              // restart soundEnemyShot

void RunFirePatterns();
void AgeShotGroups();
void DrawBullets();
