// Start, shutdown, the message pump and the frame's clear and flip.
#include <chrono>
#include <new>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace {

// Memory that runs out in the start itself, not in one file's load, ends the
// start: one line, then every call does nothing and the start returns -1.
void FailStartForMemory() {
  State& s = S();
  // A library that is already down prints nothing more, so the failure gives one line.
  if (!s.down) Report("out of memory at start-up", nullptr, nullptr);
  s.down = true;
}

}  // namespace

int SetWindowCaption(const char* text) {
  int result = -1;
  if (!Dead() && text) {
    try {
      S().caption = Cp932ToUtf8(text);  // SDL titles are UTF-8
      if (S().window) SetWindowTitle(S().caption.c_str());
      result = 0;
    } catch (const std::bad_alloc&) {
      // Before the start, the start fails with it.
      if (!S().started) FailStartForMemory();
    }
  }
  if (Logging()) Log("SetWindowCaption", result, {T("text", Cp932ToUtf8(text))});
  return result;
}

int LibraryStart() {
  State& s = S();
  int result = 0;
  if (s.down || s.started) {
    // A repeated start while running returns 0 and opens nothing again; once down, it returns -1.
    result = s.started && !s.down ? 0 : -1;
  } else if (s.headless) {
    if (s.config.failStart) {
      Report("cannot open the window (headless start set to fail)", nullptr, nullptr);
      result = -1;
    }
  } else {
    try {
      result = OpenWindow();
    } catch (const std::bad_alloc&) {
      // The exception can leave OpenWindow partway, so whatever it had opened is closed here.
      CloseWindow();
      FailStartForMemory();
      result = -1;
    }
    if (result == 0) {
      auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      // Only a real window is seeded from the clock; a headless run keeps the seed UseHeadless
      // gave it.
      s.rng.Seed(static_cast<std::uint64_t>(now));
    }
  }
  if (result == 0) {
    s.started = true;
  } else if (!s.started) {
    s.down = true;
  }
  if (Logging()) Log("LibraryStart", result, {});
  return result;
}

int LibraryShutdown() {
  if (Logging()) Log("LibraryShutdown", 0, {});
  State& s = S();
  // A second shutdown, or one after a failed start, releases nothing and still returns 0.
  if (!s.down) {
    ReleaseEverything();
    s.down = true;
  }
  return 0;
}

int ProcessMessage() {
  State& s = S();
  int result = 0;
  if (s.down || s.closed) {
    result = -1;
  } else if (s.headless) {
    // With closeAfterPasses at 3, the first call after the third present returns -1, and `closed`
    // keeps later calls at -1. Zero never closes.
    if (s.config.closeAfterPasses > 0 && s.presented >= s.config.closeAfterPasses) {
      s.closed = true;
      result = -1;
    }
  } else {
    result = PumpWindowEvents();
    if (result != 0) s.closed = true;
    PollMusic();
  }
  if (Logging()) Log("ProcessMessage", result, {});
  return result;
}

int SelectDrawTarget(int target) {
  int result = Dead() ? -1 : 0;
  if (Logging()) Log("SelectDrawTarget", result, {I("target", target)});
  return result;
}

int ClearDrawTarget() {
  State& s = S();
  if (s.down) {
    if (Logging()) Log("ClearDrawTarget", -1, {});
    return -1;
  }
  // The pass being drawn is one ahead of those presented: after two presents this is 3, and
  // clearing again before the next present leaves it at 3.
  s.pass = s.presented + 1;
  if (s.headless) {
    s.rendering = false;
    for (const auto& [pass, file] : s.config.screenshots)
      if (pass == s.pass) BeginScreenshot(file);
    // Applies only when no listed screenshot has already started rendering this pass.
    if (!s.rendering && s.config.renderEveryPass) BeginScreenshot("");
  }
  RenderClear();
  if (Logging()) Log("ClearDrawTarget", 0, {});
  return 0;
}

int PresentBackBuffer() {
  State& s = S();
  int result = s.down ? -1 : 0;
  if (Logging()) Log("PresentBackBuffer", result, {});
  if (s.down) return result;
  s.presented += 1;
  if (s.headless) {
    // Headless time moves one frame period a present, however long the pass really took.
    s.clock += static_cast<std::uint32_t>(FramePeriodMs);
    if (s.rendering) FinishScreenshot();
    // Runs last, so the callback sees this pass counted, the clock advanced and any screenshot
    // finished.
    if (s.config.afterPass) s.config.afterPass(s.pass);
  } else {
    PresentWindow();
  }
  return result;
}
