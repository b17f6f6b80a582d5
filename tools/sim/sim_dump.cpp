// The state dump: every game-state value and every live record, by its name.
#include <ostream>

#include "sim.h"
#include "sim_fields.h"

namespace sim {

namespace {

// Each visited value under its name.
struct ToJson {
  // A reference, so the temporary visitor writes into the caller's object and operator() can stay
  // const.
  Json& j;
  template <typename T>
  void operator()(const char* name, const T& value) const {
    j[name] = value;
  }
};

Json DumpPlayer() {
  // With no player the "player" key is still written, with the value null.
  if (player == nullptr) return nullptr;
  Json j;
  VisitPlayer(ToJson{j}, *player);
  return j;
}

Json DumpPlayerShots() {
  Json shots = Json::array();
  for (int stream = 0; stream < ShotStreams; ++stream) {
    for (int index = 0; index < ShotsPerStream; ++index) {
      const PlayerShot& s = playerShots[stream][index];
      // Skipped slots leave no gap in the array, so each entry carries its own position: if only
      // slot 3 of stream 1 is active, the array holds one entry with stream 1 and index 3.
      if (!Listed(s)) continue;
      Json j;
      j["stream"] = stream;
      j["index"] = index;
      VisitPlayerShot(ToJson{j}, s);
      shots.push_back(std::move(j));
    }
  }
  return shots;
}

Json DumpBullet(int k, const Bullet& b) {
  Json j;
  j["k"] = k;
  VisitBullet(ToJson{j}, b);
  return j;
}

Json DumpGroup(int index, const ShotGroup& g, const DumpShape& shape) {
  Json j;
  j["index"] = index;
  VisitGroup(ToJson{j}, g);
  if (shape.noBullets) {
    int count = 0;
    // Listed gives a bool, which adds 1 for an active bullet and 0 otherwise. The total goes under
    // its own key, so "bullets" is an array wherever it appears.
    for (const Bullet& b : g.bullets) count += Listed(b);
    j["activeBullets"] = count;
  } else {
    // Made an array explicitly: a default Json is null, and a group with no active bullets must
    // give [] instead.
    Json bullets = Json::array();
    for (int k = 0; k < BulletsPerGroup; ++k)
      if (Listed(g.bullets[k])) bullets.push_back(DumpBullet(k, g.bullets[k]));
    j["bullets"] = std::move(bullets);
  }
  return j;
}

Json DumpEnemy(int index, const Enemy& e, const DumpShape& shape) {
  Json j;
  j["index"] = index;
  VisitEnemy(ToJson{j}, e);
  Json groups = Json::array();
  for (int g = 0; g < GroupsPerEnemy; ++g)
    if (Listed(e.groups[g])) groups.push_back(DumpGroup(g, e.groups[g], shape));
  j["groups"] = std::move(groups);
  return j;
}

}  // namespace

Json DumpState(int pass, const DumpShape& shape) {
  Json j;
  j["pass"] = pass;
  VisitGameState(ToJson{j});
  j["player"] = DumpPlayer();
  j["playerShots"] = DumpPlayerShots();
  // Without enemies the key is missing altogether, which a reader can tell from [], where no
  // record was in use.
  if (!shape.noEnemies) {
    Json list = Json::array();
    for (int e = 0; e < EnemyCount; ++e)
      if (Listed(enemies[e])) list.push_back(DumpEnemy(e, enemies[e], shape));
    j["enemies"] = std::move(list);
  }
  return j;
}

// An indent of -1 keeps the value on one line, and line breaks inside strings are escaped, so each
// call adds exactly one line to the output.
void WriteLine(std::ostream& out, const Json& value) {
  // Replace rather than throw on text that is not UTF-8: a dump must not die.
  out << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace sim
