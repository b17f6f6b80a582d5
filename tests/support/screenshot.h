// A screenshot the headless platform wrote, read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/decoders.h"
#include "platform/platform_control.h"
#include "support/files.h"

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Within two of each other in every channel.
inline bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

struct Shot {
  platform::Pixels pixels;
  // The colour at (x, y); (-1, -1, -1) outside the picture.
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) return {-1, -1, -1};
    const std::uint8_t* p = &pixels.rgba[(std::size_t(y) * pixels.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// The PNG file decoded; a failure, and an empty picture, if it does not decode.
inline Shot ReadShot(const std::string& file) {
  Shot s;
  const auto bytes = ReadBytes(file);
  std::string error;
  if (!platform::DecodePng(bytes.data(), bytes.size(), s.pixels, error)) {
    ADD_FAILURE() << file << ": " << error;
    s.pixels = {};
  }
  return s;
}
