// The game shell: entry point, frame loop, scenes, menus, backgrounds.
#pragma once

#include <cstdint>

// WinMain is start-up, then the frame pass and its pacing wait until the
// window closes. The steps are public so that tests and benchmarks drive the
// same code.
int WinMain();

// Start-up, in two steps: the caption and the library (false when it did not
// start), then the ship and the game's first state (false when the ship cannot
// be made; the library is still up).
bool StartLibrary();
bool StartUp();

// The values start-up and every new game set, and the ship reset.
void ResetForNewGame();

// One pass of the frame loop without its pacing wait, in two halves so that a
// benchmark can hold a key between them: the first reads the clock (returned:
// the pass's start), clears the buffer and reads the keyboard; the second runs
// the scene, the fps readout, the present and the message pump, and is false
// once the window has closed.
std::int32_t BeginFramePass();
bool FinishFramePass();

// The normal end: the ship deleted, the library shut down.
void ShutDown();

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
