// Bounds on decoded images, so a hostile header cannot ask for gigabytes.
#pragma once

#include <cstdint>

namespace platform::detail {
constexpr std::uint32_t MaxImageSide = 2048;
constexpr std::uint64_t MaxImagePixels =
    1024u * 1024u;  // 4 MB of RGBA; the largest game image is 480 x 1280

inline bool ImageSizeAllowed(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
         width * height <= MaxImagePixels;
}
}  // namespace platform::detail
