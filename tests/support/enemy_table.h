// Enemies, shot groups and bullets set by hand, and the frames that run them,
// as the play frame and the fire requests would.
#pragma once

#include <cmath>
#include <vector>

#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "player/player.h"
#include "shell/game_state.h"

// What a test gives an enemy it places.
struct EnemyAt {
  double x, y;
  int radius = 0;
  int hp = 0;
  int type = 0;
  int width = 0;
  int height = 0;
};

// A live enemy, not dying and not flashing, with these fields; its age,
// script, images and groups keep what they hold.
inline Enemy& PlaceEnemy(int index, const EnemyAt& at) {
  Enemy& e = enemies[index];
  e.alive = 1;
  e.dying = 0;
  e.hitFlash = 0;
  e.x = at.x;
  e.y = at.y;
  e.radius = at.radius;
  e.hp = at.hp;
  e.type = at.type;
  e.width = at.width;
  e.height = at.height;
  return e;
}

// The header a fire request writes; the arrays and bullets keep what they hold.
inline ShotGroup& RequestGroup(int e, int g, int pattern, int colour, double ox = 330,
                               double oy = 100, double tx = 330, double ty = 400) {
  ShotGroup& group = enemies[e].groups[g];
  group.inUse = 1;
  group.pattern = pattern;
  group.colour = colour;
  group.age = 0;
  group.originX = ox;
  group.originY = oy;
  group.targetX = tx;
  group.targetY = ty;
  return group;
}

// A flying bullet placed by hand.
inline Bullet& PlaceBullet(ShotGroup& group, int k, double x, double y, double heading = 0.0) {
  Bullet& b = group.bullets[k];
  b.active = 1;
  b.cancelled = 0;
  b.burstFrame = 0;
  b.x = x;
  b.y = y;
  b.heading = heading;
  return b;
}

// The same in group g of enemy e, which is marked in use.
inline Bullet& PlaceBullet(int e, int g, int k, double x, double y) {
  ShotGroup& group = enemies[e].groups[g];
  group.inUse = 1;
  return PlaceBullet(group, k, x, y);
}

inline double DistanceFrom(const Bullet& b, double x, double y) {
  return std::hypot(b.x - x, b.y - y);
}

// The ship at (x, y), made first if there is none.
inline void PlacePlayer(double x, double y) {
  if (player == nullptr) player = new Player(x, y);
  player->x = x;
  player->y = y;
}

// An unpaused play frame's share of the bullet work, in the play frame's order.
inline void BulletFrame() {
  RunFirePatterns();
  AgeShotGroups();
  DrawBullets();
}

// Patterns and clock only: nothing is culled or released.
inline void PatternFrame() {
  RunFirePatterns();
  AgeShotGroups();
}

using PatternFn = void (*)(int, int);

// One unpaused play frame for this group: its pattern, then the clock. Afterwards the
// group's age is one more than the age the pattern saw.
inline void RunFrame(PatternFn fire, int e, int g) {
  fire(e, g);
  ++enemies[e].groups[g].age;
}

// Frames until the pattern has seen lastAge.
inline void RunThroughAge(PatternFn fire, int e, int g, int lastAge) {
  while (enemies[e].groups[g].age <= lastAge) RunFrame(fire, e, g);
}

// A fire request as a movement script made it, seen in the group it started.
struct Request {
  int age;
  int pattern, colour;
  double x, y;
};

// Collects the groups of enemy e that fire requests started and frees them again.
inline void TakeRequests(int e, int age, std::vector<Request>& out) {
  for (ShotGroup& g : enemies[e].groups) {
    if (g.inUse != 1) continue;
    out.push_back({age, g.pattern, g.colour, g.originX, g.originY});
    g.inUse = 0;
  }
}
