// The values a state dump holds, record by record, as one list for every
// reader: the JSON dump and the reference runs' digests walk the same fields
// in the same order, so neither can leave out what the other shows.
//
// A visitor is called as visit("name", value) with an int32, uint8 or double.
#pragma once

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/game_state.h"

// The name is the field's own, so a dump cannot drift from the headers.
#define SIM_FIELD(visit, record, field) (visit)(#field, (record).field)
#define SIM_VALUE(visit, value) (visit)(#value, (value))

namespace sim {

// The game-state values, after "pass" and before the player.
template <typename Visit>
void VisitGameState(Visit&& v) {
  SIM_VALUE(v, scene);
  SIM_VALUE(v, stage);
  SIM_VALUE(v, paused);
  SIM_VALUE(v, stageTimer);
  SIM_VALUE(v, lives);
  SIM_VALUE(v, bombs);
  SIM_VALUE(v, bombTimer);
  SIM_VALUE(v, cursor);
  SIM_VALUE(v, confirmed);
  SIM_VALUE(v, fadeCounter);
  SIM_VALUE(v, menuDownPrev);
  SIM_VALUE(v, menuUpPrev);
  SIM_VALUE(v, menuDownHold);
  SIM_VALUE(v, menuUpHold);
  SIM_VALUE(v, menuDownNow);
  SIM_VALUE(v, menuUpNow);
  SIM_VALUE(v, menuDownEdge);
  SIM_VALUE(v, menuUpEdge);
  SIM_VALUE(v, cloudScroll);
  SIM_VALUE(v, scrollY);
  SIM_VALUE(v, warningOn);
  SIM_VALUE(v, warningTimer);
  SIM_VALUE(v, bossDefeated);
  SIM_VALUE(v, bossDefeatedTimer);
  SIM_VALUE(v, fpsValue);
  SIM_VALUE(v, fpsFrames);
}

template <typename Visit>
void VisitPlayer(Visit&& v, const Player& p) {
  SIM_FIELD(v, p, x);
  SIM_FIELD(v, p, y);
  SIM_FIELD(v, p, imageNormal);
  SIM_FIELD(v, p, imageHit);
  SIM_FIELD(v, p, width);
  SIM_FIELD(v, p, height);
  SIM_FIELD(v, p, frameCount);
  SIM_FIELD(v, p, hitTimer);
  SIM_FIELD(v, p, radius);
  SIM_FIELD(v, p, imageShotCentre);
  SIM_FIELD(v, p, imageShotSide);
  SIM_FIELD(v, p, imageCellRed);
  SIM_FIELD(v, p, imageCellYellow);
  SIM_FIELD(v, p, imageCellGreen);
  SIM_FIELD(v, p, imageCellEmpty);
  SIM_FIELD(v, p, shotSound);
  SIM_FIELD(v, p, hit);
  SIM_FIELD(v, p, imageHpLogo);
  SIM_FIELD(v, p, dead);
  SIM_FIELD(v, p, deathTimer);
}

// An active shot, after its stream and index.
template <typename Visit>
void VisitPlayerShot(Visit&& v, const PlayerShot& s) {
  SIM_FIELD(v, s, x);
  SIM_FIELD(v, s, y);
}

// An active bullet, after its slot k.
template <typename Visit>
void VisitBullet(Visit&& v, const Bullet& b) {
  SIM_FIELD(v, b, active);
  SIM_FIELD(v, b, burstFrame);
  SIM_FIELD(v, b, spinDivisor);
  SIM_FIELD(v, b, cancelled);
  SIM_FIELD(v, b, x);
  SIM_FIELD(v, b, y);
  SIM_FIELD(v, b, angle);
  SIM_FIELD(v, b, heading);
  SIM_FIELD(v, b, motionFactor);
}

// A group in use, after its index and before its bullets.
template <typename Visit>
void VisitGroup(Visit&& v, const ShotGroup& g) {
  SIM_FIELD(v, g, inUse);
  SIM_FIELD(v, g, pattern);
  SIM_FIELD(v, g, age);
  SIM_FIELD(v, g, colour);
  SIM_FIELD(v, g, originX);
  SIM_FIELD(v, g, originY);
  SIM_FIELD(v, g, targetX);
  SIM_FIELD(v, g, targetY);
}

// A record that is not free, after its index and before its groups.
template <typename Visit>
void VisitEnemy(Visit&& v, const Enemy& e) {
  SIM_FIELD(v, e, x);
  SIM_FIELD(v, e, y);
  SIM_FIELD(v, e, width);
  SIM_FIELD(v, e, height);
  SIM_FIELD(v, e, imageNormal);
  SIM_FIELD(v, e, imageHit);
  SIM_FIELD(v, e, alive);
  SIM_FIELD(v, e, age);
  SIM_FIELD(v, e, movePattern);
  SIM_FIELD(v, e, radius);
  SIM_FIELD(v, e, hp);
  SIM_FIELD(v, e, type);
  SIM_FIELD(v, e, hitFlash);
  SIM_FIELD(v, e, dying);
  SIM_FIELD(v, e, explodeTimer);
  SIM_FIELD(v, e, facing);
}

// Which records a dump lists: active shots, records that are not free, groups
// in use, active bullets.
inline bool Listed(const PlayerShot& s) { return s.active == 1; }
inline bool Listed(const Enemy& e) { return !IsEnemyRecordFree(e); }
inline bool Listed(const ShotGroup& g) { return g.inUse == 1; }
inline bool Listed(const Bullet& b) { return b.active == 1; }

}  // namespace sim
