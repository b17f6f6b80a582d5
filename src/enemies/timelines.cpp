/*
 * Spawns the enemies of the three stages and starts the boss warnings at fixed values of
 * stageTimer. The row tables are written by hand; at compile time each is checked, expanded into
 * one entry per acting frame and sorted. At run time RunStageScript1 to 3 pass their own pair of
 * tables to RunTimeline, which looks up the current frame and acts on at most one row. That limit
 * matters because StepStage finds a single free record per step, so the asserts refuse two actions
 * on one frame. An edited table has to satisfy them all, the fixed action counts included.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "shell/game_state.h"

namespace {

// first and last are equal and step is 1, so the row counts as one frame; a step of 0 would divide
// by zero in CountFrames.
constexpr TimelineRow Once(int frame, int type, int hp, int movePattern, double x, double y) {
  return {frame, frame, 1, type, hp, movePattern, x, y};
}
// Type -1 marks the row; hp, movement and position are filler that RunTimeline does not read for a
// warning.
constexpr TimelineRow Warning(int frame) { return {frame, frame, 1, WarningStart, 0, 0, 0.0, 0.0}; }

// The rows are laid out in columns by hand.
// clang-format off
// frames a..b every s                       type  hp  move   x    y
constexpr TimelineRow stage1Rows[] = {
    {70, 130, 20,                               0,    2,   3,  120, -10},
    {71, 131, 20,                               0,    2,   3,  160, -10},
    {72, 132, 20,                               0,    2,   3,  200, -10},
    {200, 260, 20,                              0,    2,   4,  520, -10},
    {201, 261, 20,                              0,    2,   4,  480, -10},
    {202, 262, 20,                              0,    2,   4,  440, -10},
    {330, 390, 20,                              1,    2,   3,  120, -10},
    {331, 391, 20,                              1,    2,   3,  160, -10},
    {332, 392, 20,                              1,    2,   3,  200, -10},
    {460, 520, 20,                              1,    2,   4,  520, -10},
    {461, 521, 20,                              1,    2,   4,  480, -10},
    {462, 522, 20,                              1,    2,   4,  440, -10},
    Once(590,                                   2,   10,   2,  190, -10),
    Once(591,                                   2,   10,   2,  450, -10),
    Once(600,                                   3,    5,   6,  200, -10),
    {640, 790, 30,                              3,    5,   6,  200, -10},
    Once(820,                                   2,    6,  10,  240, -10),
    Once(821,                                   2,    6,  10,  400, -10),
    {840, 900, 20,                              3,    5,   6,  200, -10},
    // a line of ten, one a frame, twice
    {942, 982, 40,                              0,    4,   1,  210, -10},
    {943, 983, 40,                              0,    2,   1,  240, -10},
    {944, 984, 40,                              0,    4,   1,  270, -10},
    {945, 985, 40,                              0,    2,   1,  300, -10},
    {946, 986, 40,                              0,    4,   1,  330, -10},
    {947, 987, 40,                              0,    2,   1,  360, -10},
    {948, 988, 40,                              0,    4,   1,  390, -10},
    {949, 989, 40,                              0,    2,   1,  420, -10},
    {950, 990, 40,                              0,    4,   1,  450, -10},
    {951, 991, 40,                              0,    2,   1,  480, -10},
    Once(1000,                                  4,   10,  12,  210, -10),
    Once(1100,                                  4,   10,  13,  450, -10),
    Once(1400,                                  5,  500,  15,  300, -10),  // mid-boss
    Once(3250,                                  0,    8,  14,  200, -10),
    Once(3340,                                  1,    8,  19,  350, -10),
    {3390, 3630, 10,                            0,    2,  20,  520, 240},
    Once(3485,                                  4,    8,  19,  350, -10),
    {3650, 3940, 10,                            0,    2,  21,  120, 240},
    Once(3805,                                  4,    8,  19,  350, -10),
    Warning(4000),
    Once(4200,                                  7, 1200,  16,  300, -10),  // boss
};

// Single spawns inside a repeating row sit on frames the row skips: 205 falls between 200 and 210
// of the first row. The mid-boss does not hold up the timeline: the row at 3200 comes 1700 frames
// after it, short of its LeaveAge of 1800.
constexpr TimelineRow stage2Rows[] = {
    {70, 310, 10,                               0,    2,  20,  520, 240},
    Once(205,                                   4,   15,  14,  350, -10),
    Once(215,                                   3,   15,  13,  200, -10),
    {330, 620, 10,                              0,    2,  21,  120, 240},
    Once(525,                                   4,   15,  19,  350, -10),
    Once(535,                                   3,   15,  12,  200, -10),
    // lines of eight, one a frame, four times
    {640, 730, 30,                              0,    2,   5,  180, -10},
    {641, 731, 30,                              0,    2,   5,  220, -10},
    {642, 732, 30,                              0,    2,   5,  260, -10},
    {643, 733, 30,                              0,    2,   5,  300, -10},
    {644, 734, 30,                              0,    2,   5,  340, -10},
    {645, 735, 30,                              0,    2,   5,  380, -10},
    {646, 736, 30,                              0,    2,   5,  420, -10},
    {647, 737, 30,                              0,    2,   5,  460, -10},
    {850, 1080, 10,                             3,    2,   6,  160, -10},
    Once(905,                                   2,    6,  10,  400, -10),
    {1200, 1430, 10,                            3,    2,   9,  400, -10},
    Once(1305,                                  2,    6,  11,  200, -10),
    Once(1500,                                  6,  500,  22,  300, -10),  // mid-boss
    Once(3200,                                  2,    6,   2,  190, -10),
    Once(3201,                                  2,    6,   2,  450, -10),
    Once(3241,                                  3,    5,   6,  200, -10),
    {3270, 3420, 30,                            3,    5,   6,  200, -10},
    Once(3450,                                  2,    6,  10,  240, -10),
    Once(3451,                                  2,    6,  10,  400, -10),
    {3470, 3560, 30,                            3,    5,   6,  200, -10},
    // a line of ten, one a frame, twice
    {3600, 3610, 10,                            0,    4,   1,  210, -10},
    {3601, 3611, 10,                            0,    2,   1,  240, -10},
    {3602, 3612, 10,                            0,    4,   1,  270, -10},
    {3603, 3613, 10,                            0,    2,   1,  300, -10},
    {3604, 3614, 10,                            0,    4,   1,  330, -10},
    {3605, 3615, 10,                            0,    2,   1,  360, -10},
    {3606, 3616, 10,                            0,    4,   1,  390, -10},
    {3607, 3617, 10,                            0,    2,   1,  420, -10},
    {3608, 3618, 10,                            0,    4,   1,  450, -10},
    {3609, 3619, 10,                            0,    2,   1,  480, -10},
    Once(3630,                                  4,   10,  12,  210, -10),
    Once(3730,                                  4,   10,  13,  450, -10),
    Warning(3900),
    Once(4100,                                  8, 1200,  17,  300, -10),  // boss
};

// The warning at 3800 leads the boss by 200 frames, as in the other stages. The hp of 500 and 1200
// are what MidBossBarScale and BossBarScale turn into a full 320-pixel bar, and movement 18 is
// BossScript3.
constexpr TimelineRow stage3Rows[] = {
    Once(70,                                    2,    6,  10,  400, -10),
    Once(80,                                    2,    6,  11,  200, -10),
    Once(110,                                   4,    4,  14,  300, -10),
    Once(180,                                   4,    4,  14,  200, -10),
    Once(250,                                   4,    4,  14,  400, -10),
    Once(320,                                   4,    4,  14,  350, -10),
    Once(400,                                   4,    4,  19,  300, -10),
    Once(470,                                   4,    4,  19,  200, -10),
    Once(540,                                   4,    4,  19,  400, -10),
    Once(610,                                   4,    4,  19,  350, -10),
    {650, 890, 10,                              0,    2,  20,  520, 240},
    Once(665,                                   4,    8,  14,  350, -10),
    Once(705,                                   3,    8,  13,  200, -10),
    {920, 1210, 10,                             0,    2,  21,  120, 240},
    Once(1095,                                  3,    8,  12,  200, -10),
    Once(1300,                                  6,  500,  23,  300, -10),  // mid-boss
    {3150, 3210, 20,                            0,    2,   3,  120, -10},
    {3151, 3211, 20,                            0,    2,   3,  160, -10},
    {3152, 3212, 20,                            0,    2,   3,  200, -10},
    {3220, 3280, 20,                            0,    2,   4,  520, -10},
    {3221, 3281, 20,                            0,    2,   4,  480, -10},
    {3222, 3282, 20,                            0,    2,   4,  440, -10},
    // lines of eight, one a frame, twice
    {3300, 3330, 30,                            0,    2,   5,  180, -10},
    {3301, 3331, 30,                            0,    2,   5,  220, -10},
    {3302, 3332, 30,                            0,    2,   5,  260, -10},
    {3303, 3333, 30,                            0,    2,   5,  300, -10},
    {3304, 3334, 30,                            0,    2,   5,  340, -10},
    {3305, 3335, 30,                            0,    2,   5,  380, -10},
    {3306, 3336, 30,                            0,    2,   5,  420, -10},
    {3307, 3337, 30,                            0,    2,   5,  460, -10},
    {3350, 3450, 10,                            3,    2,   6,  160, -10},
    Once(3355,                                  2,    6,  10,  400, -10),
    {3470, 3620, 10,                            3,    2,   9,  400, -10},
    Once(3475,                                  2,    6,  11,  200, -10),
    Warning(3800),
    Once(4000,                                  9, 1200,  18,  300, -10),  // boss
};
// clang-format on

// Every row acts at least once and spawns an enemy type that has images, with a
// movement code that has a script: the index of the first row that does not, or -1.
template <std::size_t R>
constexpr int FirstUnsoundRow(const TimelineRow (&rows)[R]) {
  for (std::size_t i = 0; i < R; ++i) {
    const TimelineRow& r = rows[i];
    // A step of 0 would keep Expand's loop on one frame for ever, and a first after last would
    // make the row act on no frame.
    if (r.step <= 0 || r.first > r.last) return int(i);
    // Warning rows skip these tests, since -1 is no enemy type and 0 no movement code.
    if (r.type != WarningStart && (!IsEnemyType(r.type) || !IsMoveCode(r.movePattern)))
      return int(i);
  }
  return -1;
}
static_assert(FirstUnsoundRow(stage1Rows) == -1 && FirstUnsoundRow(stage2Rows) == -1 &&
                  FirstUnsoundRow(stage3Rows) == -1,
              "a row spawns a type or a movement that is not there");

// The stage ends when its own boss falls, so its timeline spawns that boss once.
template <std::size_t R>
constexpr int Spawns(const TimelineRow (&rows)[R], int type) {
  // Counts spawns, not rows, so a boss put in a repeating row is caught: {100, 120, 10} would
  // count 3.
  int n = 0;
  for (const TimelineRow& r : rows)
    if (r.type == type) n += (r.last - r.first) / r.step + 1;
  return n;
}
// BossOfStage gives types 7, 8 and 9. StepStage ends a stage on seeing that type dying, so a
// timeline without it would have no such end.
static_assert(Spawns(stage1Rows, BossOfStage(1)) == 1 && Spawns(stage2Rows, BossOfStage(2)) == 1 &&
                  Spawns(stage3Rows, BossOfStage(3)) == 1,
              "a stage's boss comes once");

// The rows expanded at compile time into one entry per frame, sorted by frame,
// so a frame is found by binary search.
struct TimelineEntry {
  int frame;
  // An index into the row table; the spawn data stays there, so an entry makes sense only beside
  // the table it was expanded from.
  int row;
};

template <std::size_t R>
constexpr std::size_t CountFrames(const TimelineRow (&rows)[R]) {
  // {640, 790, 30} gives 150 / 30 + 1 = 6 frames. The sum must agree with the loop in Expand,
  // whose array gets its length from here.
  std::size_t n = 0;
  for (const TimelineRow& r : rows) n += std::size_t((r.last - r.first) / r.step + 1);
  return n;
}

template <std::size_t N, std::size_t R>
constexpr std::array<TimelineEntry, N> Expand(const TimelineRow (&rows)[R]) {
  // Filled row by row, so frames start out of order: stage 1 begins 70, 90, 110, 130, 71. N must
  // equal CountFrames, or zero entries would remain or the array overrun.
  std::array<TimelineEntry, N> out{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < R; ++i)
    for (int f = rows[i].first; f <= rows[i].last; f += rows[i].step) out[n++] = {f, int(i)};
  // The order is needed by the binary search and by the neighbour test in OneActionPerFrame. Equal
  // frames would land in unspecified order, which that test rules out.
  std::sort(out.begin(), out.end(),
            [](const TimelineEntry& a, const TimelineEntry& b) { return a.frame < b.frame; });
  return out;
}

template <std::size_t N, std::size_t R>
constexpr bool OneActionPerFrame(const std::array<TimelineEntry, N>& entries,
                                 const TimelineRow (&rows)[R]) {
  // The last frame of a row must be one it acts on: 640 to 790 by 30 passes, while 640 to 800
  // would fail with remainder 10.
  for (std::size_t i = 0; i < R; ++i)
    if ((rows[i].last - rows[i].first) % rows[i].step != 0) return false;  // b is reached
  // In sorted entries two equal frames are neighbours, so comparing with the previous entry is
  // enough.
  for (std::size_t i = 1; i < N; ++i)
    if (entries[i].frame == entries[i - 1].frame) return false;
  return true;
}

template <std::size_t N, std::size_t R>
constexpr int Count(const std::array<TimelineEntry, N>& entries, const TimelineRow (&rows)[R],
                    bool warnings) {
  int n = 0;
  for (const TimelineEntry& e : entries)
    if ((rows[e.row].type == WarningStart) == warnings) ++n;
  return n;
}

// The array length must be a constant expression, so CountFrames runs as a template argument.
// Stage 1 gets 147 entries: 146 spawns and the warning.
constexpr auto stage1 = Expand<CountFrames(stage1Rows)>(stage1Rows);
constexpr auto stage2 = Expand<CountFrames(stage2Rows)>(stage2Rows);
constexpr auto stage3 = Expand<CountFrames(stage3Rows)>(stage3Rows);

static_assert(OneActionPerFrame(stage1, stage1Rows));
static_assert(OneActionPerFrame(stage2, stage2Rows));
static_assert(OneActionPerFrame(stage3, stage3Rows));
// These totals pin the tables, so adding or removing a spawn means changing the number too. In
// stage 1 the first twelve rows, with four frames each, give 48 of the 146.
static_assert(Count(stage1, stage1Rows, false) == 146 && Count(stage1, stage1Rows, true) == 1);
static_assert(Count(stage2, stage2Rows, false) == 180 && Count(stage2, stage2Rows, true) == 1);
static_assert(Count(stage3, stage3Rows, false) == 139 && Count(stage3, stage3Rows, true) == 1);

// slot is -1 when no record is free: the warning still starts, a spawn is lost.
void RunTimeline(std::span<const TimelineEntry> entries, std::span<const TimelineRow> rows,
                 int slot) {
  // Matching is by exact frame, so an action whose frame stageTimer skips is not made up later.
  const int t = stageTimer;
  // Finds the first entry at or after t. In stage 1, t = 71 hits its own entry, while t = 73 lands
  // on 90 and is turned away below.
  auto it = std::lower_bound(entries.begin(), entries.end(), t,
                             [](const TimelineEntry& e, int f) { return e.frame < f; });
  if (it == entries.end() || it->frame != t) return;
  const TimelineRow& r = rows[it->row];
  if (r.type == WarningStart) {
    // Only the flag is raised here; StepStage then counts warningTimer up, and DrawBossWarning
    // clears both when the banner is done.
    warningOn = 1;
    return;
  }
  // SpawnEnemy indexes the table unchecked, so the range is tested here.
  if (slot < 0 || slot >= EnemyCount) return;
  SpawnEnemy(slot, r.type, r.hp, r.movePattern, r.x, r.y);
}

}  // namespace

std::span<const TimelineRow> StageTimeline(int stage) {
  // The spans view the namespace-scope tables, so the returned span stays valid after this local
  // array is gone.
  constexpr std::span<const TimelineRow> rows[] = {stage1Rows, stage2Rows, stage3Rows};
  return stage >= 1 && stage <= 3 ? rows[stage - 1] : std::span<const TimelineRow>();
}

// Each pairs the entries with their own rows; mixed up, the row indexes would point at another
// stage's spawns. StepStage picks one by stage number and passes its free slot.
void RunStageScript1(int slot) { RunTimeline(stage1, stage1Rows, slot); }
void RunStageScript2(int slot) { RunTimeline(stage2, stage2Rows, slot); }
void RunStageScript3(int slot) { RunTimeline(stage3, stage3Rows, slot); }
