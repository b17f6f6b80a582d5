/*
 * Plays the mid-bosses and bosses from constant tables: a script is a cycle length, a list of
 * timed moves and a list of timed shot requests. RunBossScript handles one frame of one living
 * boss, chosen by its age: it draws the hit-point bar, brings the boss down, then repeats the
 * tables by age modulo cycle. A mid-boss drifts off instead once it is old enough. The
 * static_asserts refuse tables that the runner could not play in full.
 */
#include <span>

#include "bullets/patterns.h"
#include "enemies/enemy.h"
#include "enemies/scripts.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr double FillPerFrame = 2.1333333333333333;   // 320 pixels over 150 frames
constexpr double MidBossBarScale = 0.64;              // 500 hit points fill the bar
constexpr double BossBarScale = 0.26666666666666666;  // 1200 hit points fill the bar
constexpr int EntryFrames = 40;
// Leaving cuts the second pass short: mid-boss 1 stops after cycle frame 599 of 1200, mid-boss 3
// after frame 199 of 1600.
constexpr int LeaveAge = 1800;

// A step (dx, dy) on each cycle frame from first to last, both included.
struct MoveEntry {
  // {41, 49, -2.0, -2.0} covers nine frames and shifts the boss 18 pixels left and up. Ranges in
  // one table must not overlap, as only the first match is applied.
  int first, last;
  double dx, dy;
};

// A shot-group request on one cycle frame.
struct FireEntry {
  // One request per frame is the limit, so volleys that come almost together sit on neighbouring
  // frames, such as 750 and 751 in boss1Fires.
  int frame;
  int pattern, colour;
};

struct BossScript {
  int cycle;
  std::span<const MoveEntry> moves;
  std::span<const FireEntry> fires;
  // Pixels per hit point: 320 divided by the hp that the timeline gives at spawn, so the two must
  // change together.
  double barScale;
  bool leaves;  // mid-bosses drift away from LeaveAge on
};

// Stage-1 mid-boss.
constexpr MoveEntry midBoss1Moves[] = {
    {41, 49, -2.0, -2.0},  {151, 159, 2.0, 2.0},   {341, 349, 2.0, -2.0},
    {501, 509, -2.0, 2.0}, {591, 599, -2.0, -2.0}, {891, 899, 2.0, 2.0},
};
constexpr FireEntry midBoss1Fires[] = {
    {70, 18, 4}, {160, 4, 0},  {190, 3, 1},  {220, 4, 2},  {250, 3, 3}, {280, 4, 4}, {310, 4, 5},
    {340, 3, 0}, {350, 26, 9}, {480, 25, 4}, {560, 16, 5}, {690, 7, 2}, {900, 8, 7},
};

// Stage-2 mid-boss.
constexpr MoveEntry midBoss2Moves[] = {
    {41, 49, -2.0, -2.0},  {151, 159, 2.0, 2.0},   {381, 389, 2.0, -2.0},
    {541, 549, -2.0, 2.0}, {741, 749, -2.0, -2.0}, {891, 899, 2.0, 2.0},
};
constexpr FireEntry midBoss2Fires[] = {
    {70, 17, 2},  {160, 8, 8},  {390, 26, 9}, {520, 10, 4},  {560, 19, 0}, {590, 20, 1},
    {620, 19, 2}, {650, 20, 3}, {680, 19, 4}, {750, 18, 2},  {800, 26, 7}, {900, 23, 7},
    {920, 24, 8}, {940, 23, 6}, {960, 24, 9}, {1150, 10, 5},
};

// Stage-3 mid-boss.
constexpr MoveEntry midBoss3Moves[] = {
    {41, 49, -2.0, -2.0},  {301, 309, 2.0, 2.0},   {551, 559, 2.0, -2.0},
    {801, 809, -2.0, 2.0}, {841, 849, -2.0, -2.0}, {1001, 1009, 2.0, 2.0},
};
constexpr FireEntry midBoss3Fires[] = {
    {70, 26, 6},  {80, 7, 2},   {350, 15, 3}, {400, 17, 1},  {500, 17, 2},
    {550, 21, 5}, {580, 14, 0}, {600, 26, 9}, {1000, 13, 5}, {1350, 27, 4},
};

// Stage-1 boss.
constexpr MoveEntry boss1Moves[] = {
    {41, 59, -2.0, 0.0},   {81, 99, 2.0, 0.0},       {441, 459, 2.0, 0.0},
    {711, 729, -2.0, 0.0}, {1101, 1119, -1.5, -1.5}, {1361, 1379, 1.5, 1.5},
};
constexpr FireEntry boss1Fires[] = {
    {50, 26, 7},   {60, 22, 2},   {120, 12, 11}, {280, 12, 11}, {350, 26, 9},  {440, 12, 11},
    {560, 16, 2},  {730, 23, 7},  {750, 24, 8},  {751, 26, 0},  {770, 23, 9},  {800, 24, 6},
    {900, 23, 7},  {901, 26, 0},  {920, 24, 8},  {940, 23, 9},  {960, 24, 6},  {1120, 21, 1},
    {1200, 22, 5}, {1280, 21, 4}, {1360, 22, 2}, {1500, 5, 5},  {1520, 26, 8},
};

// Stage-2 boss. Its first move is taken back by 27 pixels, not 28.5, so each
// cycle starts 1.5 pixels further right and higher.
constexpr MoveEntry boss2Moves[] = {
    {41, 59, 1.5, -1.5},  {191, 199, -3.0, 3.0},   {401, 419, -2.0, 0.0},
    {701, 719, 2.0, 0.0}, {1001, 1019, -2.0, 0.0}, {1201, 1219, 2.0, 0.0},
};
constexpr FireEntry boss2Fires[] = {
    {50, 26, 9},   {60, 15, 0},   {200, 27, 3},  {500, 17, 5},  {550, 16, 4},
    {720, 9, 1},   {721, 26, 7},  {1020, 19, 2}, {1030, 26, 6}, {1060, 20, 0},
    {1100, 19, 3}, {1140, 20, 1}, {1220, 8, 1},
};

// Stage-3 boss.
constexpr MoveEntry boss3Moves[] = {
    {41, 59, -1.5, -1.5},  {151, 169, 1.5, 1.5},    {401, 419, 1.5, -1.5},
    {481, 499, -1.5, 1.5}, {1101, 1119, -2.0, 0.0}, {1501, 1519, 2.0, 0.0},
};
constexpr FireEntry boss3Fires[] = {
    {50, 26, 7},   {60, 7, 3},    {70, 25, 4},   {250, 11, 11}, {420, 23, 9},
    {700, 13, 3},  {750, 14, 0},  {1120, 23, 6}, {1150, 26, 6}, {1160, 24, 7},
    {1180, 23, 8}, {1200, 24, 9}, {1300, 23, 6}, {1320, 24, 7}, {1340, 23, 8},
    {1350, 26, 6}, {1360, 24, 9}, {1600, 27, 0}, {1650, 25, 3}, {1750, 26, 9},
};

constexpr BossScript midBoss1 = {1200, midBoss1Moves, midBoss1Fires, MidBossBarScale, true};
constexpr BossScript midBoss2 = {1200, midBoss2Moves, midBoss2Fires, MidBossBarScale, true};
constexpr BossScript midBoss3 = {1600, midBoss3Moves, midBoss3Fires, MidBossBarScale, true};
constexpr BossScript boss1 = {1700, boss1Moves, boss1Fires, BossBarScale, false};
constexpr BossScript boss2 = {1500, boss2Moves, boss2Fires, BossBarScale, false};
// The last request of a pass is at 1750 and the next at 1900 + 50, a pause of 200 frames.
constexpr BossScript boss3 = {1900, boss3Moves, boss3Fires, BossBarScale, false};

// Every table lies after the entry and inside its cycle, so the entry never
// repeats and every frame of a table is reached.
constexpr bool FitsCycle(const BossScript& s) {
  for (const MoveEntry& m : s.moves)
    if (m.first <= EntryFrames || m.last >= s.cycle || m.first > m.last) return false;
  for (const FireEntry& f : s.fires)
    if (f.frame <= EntryFrames || f.frame >= s.cycle) return false;
  return true;
}
static_assert(FitsCycle(midBoss1) && FitsCycle(midBoss2) && FitsCycle(midBoss3));
static_assert(FitsCycle(boss1) && FitsCycle(boss2) && FitsCycle(boss3));

// Every request names a pattern and a look that exist: the cycle frame of the
// first that does not, or 0.
constexpr int FirstMissingFire(const BossScript& s) {
  // 0 can mean none because FitsCycle refuses frames up to 40.
  for (const FireEntry& f : s.fires)
    if (!IsFirePattern(f.pattern) || !IsBulletLook(f.colour)) return f.frame;
  return 0;
}
static_assert(FirstMissingFire(midBoss1) == 0 && FirstMissingFire(midBoss2) == 0 &&
                  FirstMissingFire(midBoss3) == 0 && FirstMissingFire(boss1) == 0 &&
                  FirstMissingFire(boss2) == 0 && FirstMissingFire(boss3) == 0,
              "a request names a pattern or a look that is not there");

void RunBossScript(int e, const BossScript& s) {
  // Drawn before any return, so the bar also shows during entry and departure.
  DrawHpBar(e, s.barScale);
  Enemy& en = enemies[e];
  const int a = en.age;
  // The drift carries the mid-boss up and right until DrawLiving finds it outside the field and
  // clears alive.
  if (s.leaves && a >= LeaveAge) {
    en.x = en.x + 1.0;
    en.y = en.y - 1.0;
    return;
  }
  // StepStage raises a new record's age to 1 in the step that spawns it, so with one call per step
  // the ages 1 to 39 bring a boss from y -10 to 107.
  if (a < EntryFrames) {
    en.y = en.y + 3.0;
    return;
  }
  // Later passes idle through frames 0 to 40: boss 1 at age 1750 is on frame 50 and requests
  // pattern 26 again.
  const int m = a % s.cycle;
  for (const MoveEntry& mv : s.moves) {
    if (m < mv.first || m > mv.last) continue;
    en.x = en.x + mv.dx;
    en.y = en.y + mv.dy;
    break;
  }
  // Moves come first, so the shot starts from the position reached on this frame.
  for (const FireEntry& f : s.fires) {
    if (f.frame != m) continue;
    FireShotGroup(e, en.x, en.y, f.pattern, f.colour);
    break;
  }
}

}  // namespace

void DrawHpBar(int e, double scale) {
  const Enemy& en = enemies[e];
  DrawTextAt(145, 15, "HP", colourWhite, 0);
  // The fill over the first 150 frames ignores hp, so damage taken then shows only from age 151.
  // Afterwards a mid-boss at 250 of 500 gets 250 * 0.64 = 160 pixels, which ends the bar at x 330.
  double w = en.age <= 150 ? en.age * FillPerFrame : en.hp * scale;
  int x2 = int(170.0 + w);
  DrawRectangle(170, 20, x2, 24, colourHpBar, 1);
}

void MidBossScript1(int e) { RunBossScript(e, midBoss1); }
void MidBossScript2(int e) { RunBossScript(e, midBoss2); }
void MidBossScript3(int e) { RunBossScript(e, midBoss3); }
void BossScript1(int e) { RunBossScript(e, boss1); }
void BossScript2(int e) { RunBossScript(e, boss2); }
void BossScript3(int e) { RunBossScript(e, boss3); }
