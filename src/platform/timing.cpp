// The millisecond clock and RandomUpTo.
#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace platform::detail {
std::uint32_t SoundClockMs() { return S().headless ? S().clock : SDL_GetTicks(); }
}  // namespace platform::detail

int ReadMillisecondClock(int unused) {
  // Unsigned arithmetic throughout; the reading wraps as int32.
  auto result = static_cast<std::int32_t>(SoundClockMs());
  if (Logging()) Log("ReadMillisecondClock", result, {I("unused", unused)});
  return result;
}

int RandomUpTo(int n) {
  int result = 0;
  if (!Dead() && n > 0) result = static_cast<int>(S().rng.UpTo(static_cast<std::uint32_t>(n)));
  if (Logging()) Log("RandomUpTo", result, {I("n", n)});
  return result;
}
