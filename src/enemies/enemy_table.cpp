/*
 * Holds the enemy table and takes records through their life: a record is spawned, runs the script
 * of its movement code while alive and not dying, and launches shot groups from its own 70. Groups
 * can outlive their enemy, so a record counts as free only when both are done. Group storage is
 * bound at start-up, and again after a clear.
 */
#include "enemies/enemy.h"

#include <iterator>
#include <type_traits>

#include "enemies/scripts.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"

Enemy enemies[EnemyCount];

static_assert(std::extent_v<decltype(enemyImages)> == EnemyTypeCount, "a row per enemy type");

namespace {
void BindAllGroups() {
  for (int e = 0; e < EnemyCount; ++e)
    for (int g = 0; g < GroupsPerEnemy; ++g)
      BindShotGroupStorage(enemies[e].groups[g], e * GroupsPerEnemy + g);
}

// Same translation unit as the table, so this runs after its zero-initialisation.
[[maybe_unused]] const bool groupStorageBound = [] {
  BindAllGroups();
  return true;
}();
}  // namespace

void ClearEnemyTable() {
  for (Enemy& e : enemies) e = Enemy{};
  // Enemy{} has just reset the groups' data pointers, so they must be bound again.
  BindAllGroups();
  ClearShotGroupStorage();
}

bool IsEnemyRecordFree(const Enemy& enemy) {
  if (enemy.alive == 1) return false;
  for (const ShotGroup& g : enemy.groups)
    if (g.inUse == 1) return false;
  return true;
}

// The caller passes an index from 0 to 99 and a type from 0 to 9; neither is checked. The groups
// are left as they are, which is why the record should be free.
void SpawnEnemy(int index, int type, int hp, int movePattern, double x, double y) {
  Enemy& en = enemies[index];
  en.x = x;
  en.y = y;
  en.movePattern = movePattern;
  en.hp = hp;
  en.type = type;
  en.age = 0;
  en.facing = 0.0;
  en.hitFlash = 0;
  en.dying = 0;
  en.explodeTimer = 0;
  en.alive = 1;
  en.imageNormal = enemyImages[type][0];
  en.imageHit = enemyImages[type][1];
  QueryImageSize(en.imageNormal, &en.width, &en.height);
  // 80 percent of the half width, in integers: width 65 gives 32, then 2560 / 100 = 25.
  en.radius = ((en.width / 2) * 80) / 100;
}

namespace {

// The three scripts that are a single step each.
void Sink(int e) { enemies[e].y = enemies[e].y + 1.5; }
void CrossLeft(int e) { enemies[e].x = enemies[e].x - 4.0; }
void CrossRight(int e) { enemies[e].x = enemies[e].x + 4.0; }

using MoveScript = void (*)(int);

// By movePattern; index 0 is unused (no code 0).
constexpr MoveScript moveScripts[] = {
    nullptr,      Sink,         MoveScript2,  MoveScript3,    MoveScript4,    MoveScript5,
    MoveScript6,  MoveScript7,  MoveScript8,  MoveScript9,    MoveScript10,   MoveScript11,
    MoveScript12, MoveScript13, MoveScript14, MidBossScript1, BossScript1,    BossScript2,
    BossScript3,  MoveScript19, CrossLeft,    CrossRight,     MidBossScript2, MidBossScript3,
};
static_assert(std::size(moveScripts) == LastMoveCode + 1, "an entry for every movement code");

}  // namespace

void MoveEnemies() {
  for (int e = 0; e < EnemyCount; ++e) {
    const Enemy& en = enemies[e];
    if (en.alive != 1 || en.dying != 0) continue;
    if (!IsMoveCode(en.movePattern)) continue;
    moveScripts[en.movePattern](e);
  }
}

void FireShotGroup(int e, double x, double y, int pattern, int colour) {
  for (ShotGroup& g : enemies[e].groups) {
    if (g.inUse != 0) continue;
    g.originX = x;
    g.originY = y;
    // A snapshot that Aim reads, so its angle stays the same when the player moves on.
    g.targetX = player->x;
    g.targetY = player->y;
    g.age = 0;
    g.inUse = 1;
    g.pattern = pattern;
    g.colour = colour;
    return;
  }
  // All 70 groups busy: the request is dropped; scripts never repeat one.
}
