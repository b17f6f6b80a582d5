// The millisecond clock and RandomUpTo.
#include <chrono>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

namespace platform::detail {
// The real clock counts from the first reading; it does not depend on SDL
// being up, so readings stay steady across start and shutdown.
std::uint32_t SoundClockMs() {
  if (S().headless) return S().clock;
  using namespace std::chrono;
  static const steady_clock::time_point epoch = steady_clock::now();
  auto ms = duration_cast<milliseconds>(steady_clock::now() - epoch).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}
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
