// Text through FreeType: coverage masks, and the game's one text style
// (bold sans, vertical gradient fill, dark outline, soft glow).
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace art {

inline constexpr const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Coverage 0..1 per pixel, cropped tight around the ink.
struct Mask {
  int w = 0, h = 0;
  int baseline = 0;  // rows from the top of the mask down to the text's baseline
  std::vector<float> v;
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[std::size_t(y) * w + x];
  }
};

// Renders UTF-8 text at a pixel size; `tracking` adds pixels between letters.
Mask RenderText(const std::string& text, int pixelSize, float tracking = 0);
Mask RotateLeft(const Mask& m);            // a quarter turn counter-clockwise
Mask Dilate(const Mask& m, float radius);  // grows by radius, anti-aliased; adds a margin
void PaintMask(Canvas& c, const Mask& m, int ox, int oy, const Paint& p, Blend mode = Blend::Over);

struct TextStyle {
  Stops fill;      // top of the ink (0) to its bottom (1)
  Colour outline;  // the dark rim
  float outlineWidth = 2.0f;
  Colour glow{};  // soft light around the rim (alpha 0: none)
  float glowRadius = 4.0f;
  float tracking = 0.0f;
  int maxPixelSize = 200;
};

enum class Align { Left, Centre, Right };

// Fits the text into the box (largest size at which its line, capitals and descenders,
// fits with its rim), renders it with the line centred, and returns the rectangle used.
struct Placed {
  int x, y, w, h, pixelSize;
};
Placed DrawStyledText(Canvas& c, const std::string& text, int boxX, int boxY, int boxW, int boxH,
                      const TextStyle& style, Align align = Align::Centre, int margin = 2);
// Renders an already prepared mask in the style at (x, y) (top-left of the fill).
void DrawStyledMask(Canvas& c, const Mask& m, int x, int y, const TextStyle& style);

}  // namespace art
