// What the benchmarks share: the three ways of drawing a frame, a started
// game on any of them, one pass of the frame loop, and the heap counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace bench {

// Headless: the game's logic and the platform's bookkeeping, no pixels.
// Software: headless, every pass rendered by SDL's software renderer.
// Window: the real window and whatever renderer SDL picks for it (needs a
// display; scripts/bench runs one under Xvfb).
enum class Backend { Headless, Software, Window };
const char* BackendName(Backend backend);

// Switches the platform to `backend` and starts it. False (with the reason
// in `error`) when the window cannot open.
bool StartPlatform(Backend backend, std::string& error);

// A started platform with the game's images, sounds and ship, as start-up
// leaves them, and empty enemy and shot tables. False as StartPlatform.
bool StartGame(Backend backend, std::string& error);

// One pass of the frame loop around the current scene, without the pacing
// wait: clear, keys, scene, fps readout, present, messages. `heldKey`, when
// given, is held in the pass whatever the keyboard says.
void RunPass(int heldKey = -1);

// Play passes keep the ship in the game: lives back to six, never dead, and
// the hit flag down so that the bullet test runs in every frame.
void KeepShipInPlay();

// Active bullets in all groups in use.
int ActiveBullets();

// Heap allocations (malloc, calloc, realloc, aligned forms; operator new
// goes through malloc) counted while counting is on. -1 when the counter is
// not built in (sanitizer builds).
void CountAllocations(bool on);
long long AllocationCount();

// Registration, in the order they run: frames, start-up and reload, then a
// whole game.
void RegisterFrameBenchmarks();
void RegisterLoadBenchmarks();
void RegisterGameBenchmarks();

// Start-up and the whole game run in fresh processes of this binary, as the
// program starts, with every static table zero: "--child MODE FD" runs MODE
// and writes its figures into the pipe FD once.
constexpr int ChildFigures = 8;
using Figures = double[ChildFigures];
// Spawns a child running `mode`; false when it reported nothing. `ms` is the
// wall time from the spawn to its report.
bool SpawnChild(const std::string& mode, Figures& figures, double& ms);
void SendToParent(const Figures& figures);
int RunChild(int argc, char** argv);
// The child modes.
int RunStartUpChild(const std::string& backend);
int RunWholeGameChild();

// The game folder of the build, entered once.
void EnterGameFolder();

}  // namespace bench
