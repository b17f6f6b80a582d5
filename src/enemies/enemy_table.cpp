#include "enemies/enemy.h"

Enemy enemies[EnemyCount];

bool IsEnemyRecordFree(const Enemy& enemy) {
  if (enemy.alive == 1) return false;
  for (const ShotGroup& g : enemy.groups)
    if (g.inUse == 1) return false;
  return true;
}

// Placeholder until the enemy table lands.
void SpawnEnemy(int, int, int, int, double, double) {}
void MoveEnemies() {}
void FireShotGroup(int, double, double, int, int) {}
void DrawEnemies() {}
