// The enemy table: every enemy on the field, with its shot groups.
#pragma once

#include <cstdint>

#include "bullets/shot_group.h"

constexpr int EnemyCount = 100;

struct Enemy {
  double x;
  double y;
  std::int32_t width;
  std::int32_t height;
  std::int32_t imageNormal;
  std::int32_t imageHit;
  std::int32_t alive;
  std::int32_t age;
  std::int32_t movePattern;
  std::int32_t radius;
  std::int32_t hp;
  std::int32_t type;
  std::uint8_t hitFlash;
  std::uint8_t dying;
  std::int32_t explodeTimer;
  double facing;
  ShotGroup groups[GroupsPerEnemy];
};

extern Enemy enemies[EnemyCount];

// Types 0 to 4 are small enemies, 5 and 6 mid-bosses, 7 to 9 bosses; stage s has boss 6 + s.
// A type picks its row of enemyImages.
constexpr int EnemyTypeCount = 10;
constexpr bool IsEnemyType(int type) { return type >= 0 && type < EnemyTypeCount; }
constexpr bool IsSmallEnemy(int type) { return type <= 4; }
constexpr bool IsMidBoss(int type) { return type == 5 || type == 6; }
constexpr int BossOfStage(int stage) { return 6 + stage; }

// Movement codes run from 1 to LastMoveCode (the dispatch in enemy_table.cpp).
constexpr int LastMoveCode = 23;
constexpr bool IsMoveCode(int code) { return code >= 1 && code <= LastMoveCode; }

void SpawnEnemy(int index, int type, int hp, int movePattern, double x, double y);
void MoveEnemies();
void FireShotGroup(int e, double x, double y, int pattern, int colour);
void DrawEnemies();

// True when the record may take a new spawn: not alive and no group in use.
bool IsEnemyRecordFree(const Enemy& enemy);

// The whole table as the program starts it: every record and group zero,
// each group on its own storage. Tests start from here.
void ClearEnemyTable();
