// Writing canvases as PNG (libpng) and JPEG (libjpeg).
#pragma once

#include <string>

#include "raster.h"

namespace art {

enum class Kind {
  Opaque,  // RGB; the canvas composited over black
  Sprite,  // RGBA; transparent pixels are (0, 0, 0, 0), no visible pixel is pure black
};

// Both return false (with a line on stderr) when the file cannot be written.
bool WritePng(const std::string& path, const Canvas& c, Kind kind);
bool WriteJpeg(const std::string& path, const Canvas& c, int quality);

}  // namespace art
