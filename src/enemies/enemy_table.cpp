#include "enemies/enemy.h"

// Placeholder until this subsystem lands.
Enemy enemies[EnemyCount];
void SpawnEnemy(int, int, int, int, double, double) {}
void MoveEnemies() {}
void FireShotGroup(int, double, double, int, int) {}
void DrawEnemies() {}
bool IsEnemyRecordFree(const Enemy&) { return true; }
