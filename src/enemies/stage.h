// The stage step, the boss warning, the boss-defeat sequence and the timelines.
#pragma once

#include <cstdint>
#include <span>

extern std::uint8_t warningOn;
extern std::int32_t warningTimer;
extern std::uint8_t bossDefeated;
extern std::int32_t bossDefeatedTimer;

void StepStage();
void DrawBossWarning();

// One row of a stage timeline acts on the frames first, first + step, ...,
// last: a spawn, or the boss warning's start when type is WarningStart.
struct TimelineRow {
  int first, last, step;
  int type, hp, movePattern;
  double x, y;
};
constexpr int WarningStart = -1;

// The rows of stage 1..3 as the stage step plays them (empty for another
// stage), so the tests can check that every row is played.
std::span<const TimelineRow> StageTimeline(int stage);

// Each runs its stage's timeline for stageTimer; slot is a free record or -1.
void RunStageScript1(int slot);
void RunStageScript2(int slot);
void RunStageScript3(int slot);
