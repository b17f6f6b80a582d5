// The state dump: every game-state value and every live record, by its name.
#include <ostream>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "sim.h"

// The key is the field's own name, so a dump cannot drift from the headers.
#define SIM_FIELD(json, record, field) (json)[#field] = (record).field
#define SIM_VALUE(json, value) (json)[#value] = (value)

namespace sim {

namespace {

Json DumpPlayer() {
  if (player == nullptr) return nullptr;
  const Player& p = *player;
  Json j;
  SIM_FIELD(j, p, x);
  SIM_FIELD(j, p, y);
  SIM_FIELD(j, p, imageNormal);
  SIM_FIELD(j, p, imageHit);
  SIM_FIELD(j, p, width);
  SIM_FIELD(j, p, height);
  SIM_FIELD(j, p, frameCount);
  SIM_FIELD(j, p, hitTimer);
  SIM_FIELD(j, p, radius);
  SIM_FIELD(j, p, imageShotCentre);
  SIM_FIELD(j, p, imageShotSide);
  SIM_FIELD(j, p, imageCellRed);
  SIM_FIELD(j, p, imageCellYellow);
  SIM_FIELD(j, p, imageCellGreen);
  SIM_FIELD(j, p, imageCellEmpty);
  SIM_FIELD(j, p, shotSound);
  SIM_FIELD(j, p, hit);
  SIM_FIELD(j, p, imageHpLogo);
  SIM_FIELD(j, p, dead);
  SIM_FIELD(j, p, deathTimer);
  return j;
}

Json DumpPlayerShots() {
  Json shots = Json::array();
  for (int stream = 0; stream < ShotStreams; ++stream) {
    for (int index = 0; index < ShotsPerStream; ++index) {
      const PlayerShot& s = playerShots[stream][index];
      if (s.active != 1) continue;
      Json j;
      j["stream"] = stream;
      j["index"] = index;
      SIM_FIELD(j, s, x);
      SIM_FIELD(j, s, y);
      shots.push_back(std::move(j));
    }
  }
  return shots;
}

Json DumpBullet(int k, const Bullet& b) {
  Json j;
  j["k"] = k;
  SIM_FIELD(j, b, active);
  SIM_FIELD(j, b, burstFrame);
  SIM_FIELD(j, b, spinDivisor);
  SIM_FIELD(j, b, cancelled);
  SIM_FIELD(j, b, x);
  SIM_FIELD(j, b, y);
  SIM_FIELD(j, b, angle);
  SIM_FIELD(j, b, heading);
  SIM_FIELD(j, b, motionFactor);
  return j;
}

Json DumpGroup(int index, const ShotGroup& g, const DumpShape& shape) {
  Json j;
  j["index"] = index;
  SIM_FIELD(j, g, inUse);
  SIM_FIELD(j, g, pattern);
  SIM_FIELD(j, g, age);
  SIM_FIELD(j, g, colour);
  SIM_FIELD(j, g, originX);
  SIM_FIELD(j, g, originY);
  SIM_FIELD(j, g, targetX);
  SIM_FIELD(j, g, targetY);
  if (shape.noBullets) {
    int count = 0;
    for (const Bullet& b : g.bullets) count += b.active == 1;
    j["activeBullets"] = count;
  } else {
    Json bullets = Json::array();
    for (int k = 0; k < BulletsPerGroup; ++k)
      if (g.bullets[k].active == 1) bullets.push_back(DumpBullet(k, g.bullets[k]));
    j["bullets"] = std::move(bullets);
  }
  return j;
}

Json DumpEnemy(int index, const Enemy& e, const DumpShape& shape) {
  Json j;
  j["index"] = index;
  SIM_FIELD(j, e, x);
  SIM_FIELD(j, e, y);
  SIM_FIELD(j, e, width);
  SIM_FIELD(j, e, height);
  SIM_FIELD(j, e, imageNormal);
  SIM_FIELD(j, e, imageHit);
  SIM_FIELD(j, e, alive);
  SIM_FIELD(j, e, age);
  SIM_FIELD(j, e, movePattern);
  SIM_FIELD(j, e, radius);
  SIM_FIELD(j, e, hp);
  SIM_FIELD(j, e, type);
  SIM_FIELD(j, e, hitFlash);
  SIM_FIELD(j, e, dying);
  SIM_FIELD(j, e, explodeTimer);
  SIM_FIELD(j, e, facing);
  Json groups = Json::array();
  for (int g = 0; g < GroupsPerEnemy; ++g)
    if (e.groups[g].inUse == 1) groups.push_back(DumpGroup(g, e.groups[g], shape));
  j["groups"] = std::move(groups);
  return j;
}

}  // namespace

Json DumpState(int pass, const DumpShape& shape) {
  Json j;
  j["pass"] = pass;
  SIM_VALUE(j, scene);
  SIM_VALUE(j, stage);
  SIM_VALUE(j, paused);
  SIM_VALUE(j, stageTimer);
  SIM_VALUE(j, lives);
  SIM_VALUE(j, bombs);
  SIM_VALUE(j, bombTimer);
  SIM_VALUE(j, cursor);
  SIM_VALUE(j, confirmed);
  SIM_VALUE(j, fadeCounter);
  SIM_VALUE(j, menuDownPrev);
  SIM_VALUE(j, menuUpPrev);
  SIM_VALUE(j, menuDownHold);
  SIM_VALUE(j, menuUpHold);
  SIM_VALUE(j, menuDownNow);
  SIM_VALUE(j, menuUpNow);
  SIM_VALUE(j, menuDownEdge);
  SIM_VALUE(j, menuUpEdge);
  SIM_VALUE(j, cloudScroll);
  SIM_VALUE(j, scrollY);
  SIM_VALUE(j, warningOn);
  SIM_VALUE(j, warningTimer);
  SIM_VALUE(j, bossDefeated);
  SIM_VALUE(j, bossDefeatedTimer);
  SIM_VALUE(j, fpsValue);
  SIM_VALUE(j, fpsFrames);
  j["player"] = DumpPlayer();
  j["playerShots"] = DumpPlayerShots();
  if (!shape.noEnemies) {
    Json list = Json::array();
    for (int e = 0; e < EnemyCount; ++e)
      if (!IsEnemyRecordFree(enemies[e])) list.push_back(DumpEnemy(e, enemies[e], shape));
    j["enemies"] = std::move(list);
  }
  return j;
}

void WriteLine(std::ostream& out, const Json& value) {
  // Replace rather than throw on text that is not UTF-8: a dump must not die.
  out << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace sim
