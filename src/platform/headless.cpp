// Headless mode: switching to it, and what tests read back about passes.
#include "platform/platform_internal.h"

namespace platform {
using namespace detail;

namespace detail {
// Both mode switches release everything the old State holds and then replace it with a fresh one.
// Headless mode also takes its clock start and random seed from the config, so neither depends on
// real time.
void ReleaseEverything() {
  FreeTextCache();
  FreeAllTextures();
  S().images.clear();
  S().decodedFiles.clear();
  CloseSounds();
  CloseMusic();
  CloseFont();
  DestroyScreenshotRenderer();
  CloseWindow();
}
}  // namespace detail

void UseHeadless(const HeadlessConfig& config) {
  ReleaseEverything();
  State& s = S();
  // Only after the release, which finds what to free through the old State.
  s = State{};
  s.headless = true;
  s.config = config;
  s.clock = static_cast<std::uint32_t>(config.clockStart);
  s.rng.Seed(config.seed);
}

void UseWindow() {
  ReleaseEverything();
  S() = State{};
}

bool IsHeadless() { return S().headless; }
int CurrentPass() { return S().pass; }
int PresentedPasses() { return S().presented; }
int FailedScreenshots() { return S().shotsFailed; }

}  // namespace platform
