// Bounds on decoded images, so a hostile header cannot ask for gigabytes.
#pragma once

#include <cstdint>

namespace platform::detail {
constexpr std::uint32_t kMaxImageSide = 8192;
constexpr std::uint64_t kMaxImagePixels = 16u * 1024u * 1024u;

inline bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}
}  // namespace platform::detail
