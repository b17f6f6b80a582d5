// The game shell: entry point, frame loop, scenes, menus, backgrounds.
#pragma once

#include <cstdint>

// Every pass of the frame loop lasts at least this long.
constexpr std::int32_t FramePeriodMs = 17;

int WinMain();
void DrawFpsMeter();

// Milliseconds from one clock reading to a later one; right across the
// clock's wrap, since it is taken in wrapping 32-bit arithmetic.
std::int32_t ClockDifference(std::int32_t from, std::int32_t to);

void RunLogoScene();
void RunTitleMenu();
void RunHelpScene();
void StartStage();
void RunPlayFrame();
void RunNextStageScene();
void RunAllClearScene();
void RunGameOverScene();
void RunPauseMenu();

// The eight key-repeat values of the menus back to 0.
void ClearMenuKeyRepeat();

void DrawBackground();
void DrawBombBackdrop();
