// The stage step, the boss warning, the boss-defeat sequence and the timelines.
#pragma once

#include <cstdint>

extern std::uint8_t warningOn;
extern std::int32_t warningTimer;
extern std::uint8_t bossDefeated;
extern std::int32_t bossDefeatedTimer;

void StepStage();
void DrawBossWarning();

// Each runs its stage's timeline for stageTimer; slot is a free record or -1.
void RunStageScript1(int slot);
void RunStageScript2(int slot);
void RunStageScript3(int slot);
