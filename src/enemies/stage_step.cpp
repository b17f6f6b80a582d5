#include "enemies/stage.h"

// Placeholder until this subsystem lands.
std::uint8_t warningOn = 0;
std::int32_t warningTimer = 0;
std::uint8_t bossDefeated = 0;
std::int32_t bossDefeatedTimer = 0;
void StepStage() {}
void DrawBossWarning() {}
