// Helpers for driving the firing patterns directly, frame by frame, as the dispatch and the
// group clock would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "bullets/patterns.h"
#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/stored_pi.h"
#include "test_support.h"

using PatternFn = void (*)(int, int);

// The header a fire request writes; the arrays and bullets keep what they hold.
inline ShotGroup& RequestGroup(int e, int g, int pattern, int colour, double ox, double oy,
                               double tx, double ty) {
  ShotGroup& grp = enemies[e].groups[g];
  grp.inUse = 1;
  grp.pattern = pattern;
  grp.colour = colour;
  grp.age = 0;
  grp.originX = ox;
  grp.originY = oy;
  grp.targetX = tx;
  grp.targetY = ty;
  return grp;
}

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

inline platform::HeadlessConfig Seeded(std::uint32_t seed) {
  platform::HeadlessConfig config;
  config.seed = seed;
  return config;
}

inline void PlacePlayer(double x, double y) {
  if (player == nullptr) player = new Player(x, y);
  player->x = x;
  player->y = y;
}

// Results of the logged RandomUpTo calls, in order, with their argument.
struct Draw {
  long long n;
  int result;
};
inline std::vector<Draw> RandomDraws() {
  std::vector<Draw> out;
  for (const auto& c : CallsOf("RandomUpTo")) out.push_back({IntArg(c, "n"), c.result});
  return out;
}

inline int StartsOf(int handle) {
  int count = 0;
  for (const auto& c : CallsOf("StartSound"))
    if (IntArg(c, "handle") == handle) ++count;
  return count;
}

inline double DistanceFrom(const Bullet& b, double x, double y) {
  return std::hypot(b.x - x, b.y - y);
}
