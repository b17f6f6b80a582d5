#include "enemies/enemy.h"

Enemy enemies[EnemyCount];

namespace {
// Same translation unit as the table, so this runs after its zero-initialisation.
[[maybe_unused]] const bool groupStorageBound = [] {
  for (int e = 0; e < EnemyCount; ++e)
    for (int g = 0; g < GroupsPerEnemy; ++g)
      BindShotGroupStorage(enemies[e].groups[g], e * GroupsPerEnemy + g);
  return true;
}();
}  // namespace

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
