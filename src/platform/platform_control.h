// Control of the platform for tests, the sim and benchmarks: the headless
// mode, its scripted keyboard and close, the call log and screenshots.
// The game never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// One argument of a logged call, under its parameter name in platform.h.
// Handle-bearing calls add a Text argument "file"; text is logged as UTF-8.
struct CallArg {
  enum Kind { Int, Double, Text };
  const char* name;
  Kind kind;
  long long i;
  double d;
  std::string s;
};

// One logged platform call. `pass` counts frame-loop passes from 1; calls made
// before the first pass (start-up) carry pass 0. Calls that take or return an
// image or sound handle also carry the file the handle was loaded from.
struct CallRecord {
  int pass;
  const char* op;
  std::vector<CallArg> args;
  int result;
};

struct HeadlessConfig {
  // The window "closes" once this many passes have been presented (0: never).
  int closeAfterPasses = 0;
  std::uint32_t seed = 1;
  // Fills the 256-byte snapshot for a pass (passes count from 1); null: no key.
  std::function<void(int pass, std::uint8_t* keys)> keys;
  // Passes to render for real, and the PNG file each is written to.
  std::vector<std::pair<int, std::string>> screenshots;
  // Render every pass for real, as a screenshot pass is, without writing a
  // file (benchmarks of the software renderer); screenshots still are written.
  bool renderEveryPass = false;
  // Record every call in the log (off keeps long runs and benchmarks lean).
  bool logCalls = true;
  // First and last pass to log when logCalls is set (0: no bound).
  int logFirstPass = 0;
  int logLastPass = 0;
  // Called at the end of every PresentBackBuffer with the pass just presented:
  // the sim dumps state and applies its test aids here.
  std::function<void(int pass)> afterPass;
  // The virtual clock's first reading (lets tests cross the int32 wrap).
  std::int32_t clockStart = 0;
  // Make LibraryStart fail, as with no display.
  bool failStart = false;
};

// Switch the platform to headless mode before LibraryStart. Resets all state.
void UseHeadless(const HeadlessConfig& config);
// Switch back to the real window, as at program start. Resets all state.
void UseWindow();
bool IsHeadless();

// The name of the SDL renderer drawing this pass ("software", "opengl", ...),
// or "" when nothing is rendered.
std::string RendererName();

// Screenshots asked for that could not be rendered or written, since UseHeadless.
int FailedScreenshots();

// The pass now running (0 before the first), and passes presented so far.
int CurrentPass();
int PresentedPasses();

const std::vector<CallRecord>& CallLog();
void ClearCallLog();

// Counts of live handles, for checking reloads and leaks.
int LiveImageCount();
int LiveSoundCount();
// Heap bytes the cache of decoded image files holds for reloads.
std::size_t ImageCacheBytes();
// The file a handle was loaded from, or "" for an invalid handle.
std::string ImageFile(int handle);
std::string SoundFile(int handle);

// The draw state as the platform holds it (after clamping).
struct DrawState {
  int blendMode, blendValue;
  int tintR, tintG, tintB;
};
DrawState CurrentDrawState();

}  // namespace platform
