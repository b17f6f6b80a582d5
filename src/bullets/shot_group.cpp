#include "bullets/shot_group.h"

// Placeholder until this subsystem lands.
double fountainSpeedY[200] = {};
void CreateBullet(Bullet&) {}
double Aim(const ShotGroup&) { return 0.0; }
double AimNow(const ShotGroup&) { return 0.0; }
void PlayEnemyShotSound() {}
void RunFirePatterns() {}
void AgeShotGroups() {}
