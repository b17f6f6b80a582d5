// The one platform state, and the generator behind RandomUpTo.
#include "platform/platform_internal.h"

namespace platform::detail {

State state;

// PCG32 (O'Neill), XSH RR output.
void Rng::Seed(std::uint64_t seed) {
  state = 0;
  inc = (seed << 1u) | 1u;
  Next();
  state += 0x853c49e66d0fd4a5ull ^ seed;
  Next();
}

std::uint32_t Rng::Next() {
  std::uint64_t old = state;
  state = old * 6364136223846793005ull + inc;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint32_t Rng::UpTo(std::uint32_t n) {
  if (n == 0xffffffffu) return Next();
  std::uint32_t range = n + 1;
  // Reject the top sliver so that every value is equally likely.
  std::uint32_t limit = 0xffffffffu - (0xffffffffu % range + 1) % range;
  for (;;) {
    std::uint32_t v = Next();
    if (v <= limit) return v % range;
  }
}

}  // namespace platform::detail
