#include "player/player.h"

// Placeholder until this subsystem lands.
void HitEnemiesWithShots() {}
void HitPlayerWithEnemies() {}
void HitPlayerWithBullets() {}
