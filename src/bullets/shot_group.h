// Shot groups and bullets: one firing of one pattern by one enemy.
#pragma once

#include <cstdint>

constexpr int GroupsPerEnemy = 70;
constexpr int BulletsPerGroup = 400;

// A group's colour picks its look, 0 to BulletLookCount - 1 (the look table in
// bullet_drawing.cpp); any other colour flies undrawn.
constexpr int BulletLookCount = 14;
constexpr bool IsBulletLook(int colour) { return colour >= 0 && colour < BulletLookCount; }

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

// A group's per-bullet storage: 400 entries held in a pool beside the group
// headers (see BindShotGroupStorage), so the per-frame walks over all 7,000
// headers stay within a few hundred kilobytes instead of striding 32 KB apart.
template <typename T>
struct GroupArray {
  T* data;
  T& operator[](int i) const { return data[i]; }
  T* begin() const { return data; }
  T* end() const { return data + BulletsPerGroup; }
  static constexpr int size() { return BulletsPerGroup; }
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
  GroupArray<double> angles;
  GroupArray<double> centreX;
  GroupArray<double> centreY;
  GroupArray<Bullet> bullets;
};

// Points a group at slice `slot` (0 .. 6999) of the pools. The enemy table
// binds each of its groups once, during static initialisation.
void BindShotGroupStorage(ShotGroup& group, int slot);
// Zeroes every slice of the pools. A slice that is zero already is only read,
// so storage never used stays untouched (and out of memory).
void ClearShotGroupStorage();

// Vertical speeds of the fountain pattern's bullets, shared by all its groups.
constexpr int FountainSlots = 200;
extern double fountainSpeedY[FountainSlots];

// Steps every firing pattern shares.
void CreateBullet(Bullet& b);       // active 1, cancelled 0, burstFrame 0
double Aim(const ShotGroup& g);     // toward the player at the fire request
double AimNow(const ShotGroup& g);  // toward the player now

void RunFirePatterns();
void AgeShotGroups();
void DrawBullets();
