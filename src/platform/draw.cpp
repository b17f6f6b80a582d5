// Drawing calls: the lasting draw state, images and rectangles.
#include <algorithm>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform;
using namespace platform::detail;

namespace {

// Values out of range saturate rather than wrap: -5 becomes 0 and 300 becomes 255.
// MakeScreenColour relies on this, since a larger part would spill into the neighbouring colour's
// bits.
int Clamp255(int v) { return std::clamp(v, 0, 255); }
// A failed handle lookup gives an empty name, so the draw calls can log it without a null check of
// their own.
std::string FileOf(const Image* image) { return image ? image->file : std::string(); }

}  // namespace

std::uint32_t MakeScreenColour(int r, int g, int b) {
  // Red lands in bits 16 to 23, green in 8 to 15, blue in 0 to 7: (255, 128, 0) gives 0xFF8000.
  // The top byte stays zero, so the cast to int for the log cannot turn negative.
  std::uint32_t result = std::uint32_t(Clamp255(r)) << 16 | std::uint32_t(Clamp255(g)) << 8 |
                         std::uint32_t(Clamp255(b));
  if (Logging())
    Log("MakeScreenColour", static_cast<int>(result), {I("r", r), I("g", g), I("b", b)});
  return result;
}

int SetBlendMode(int mode, int value) {
  int result = -1;
  if (!Dead()) {
    // An unknown mode draws as mode 0.
    S().draw.blendMode = (mode >= 0 && mode <= 2) ? mode : 0;
    S().draw.blendValue = Clamp255(value);
    result = 0;
  }
  // The log gets the arguments as passed, not as stored: mode 7 with value 300 is kept as 0 and
  // 255 but logged as 7 and 300.
  if (Logging()) Log("SetBlendMode", result, {I("mode", mode), I("value", value)});
  return result;
}

int SetDrawTint(int r, int g, int b) {
  int result = -1;
  if (!Dead()) {
    S().draw.tintR = Clamp255(r);
    S().draw.tintG = Clamp255(g);
    S().draw.tintB = Clamp255(b);
    result = 0;
  }
  if (Logging()) Log("SetDrawTint", result, {I("r", r), I("g", g), I("b", b)});
  return result;
}

namespace platform {
// Returned by value, so a caller's copy does not follow later changes to the blend mode or tint.
DrawState CurrentDrawState() { return S().draw; }
}  // namespace platform

int DrawImageAt(int x, int y, int handle, int transparent) {
  Image* image = FindImage(handle);
  if (image && S().rendering) {
    const Pixels& p = *image->pixels;
    RenderImage(*image, x, y, 0, 0, p.width, p.height, p.width, p.height, 0.0, false,
                transparent != 0);
  }
  // Success depends on the handle alone: with rendering off nothing is drawn, yet a valid handle
  // still returns 0.
  int result = image ? 0 : -1;
  if (Logging())
    Log("DrawImageAt", result,
        {I("x", x), I("y", y), I("handle", handle), I("transparent", transparent),
         T("file", FileOf(image))});
  return result;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int mirror) {
  Image* image = FindImage(handle);
  if (image && S().rendering) {
    const Pixels& p = *image->pixels;
    double w = p.width * scale, h = p.height * scale;
    // x and y name the centre, while RenderImage is given the top left corner: a 100 x 50 image at
    // scale 2 centred on (300, 200) starts at (200, 150).
    RenderImage(*image, x - w / 2, y - h / 2, 0, 0, p.width, p.height, w, h, angle, mirror != 0,
                transparent != 0);
  }
  int result = image ? 0 : -1;
  if (Logging())
    Log("DrawImageRotated", result,
        {I("x", x), I("y", y), D("scale", scale), D("angle", angle), I("handle", handle),
         I("transparent", transparent), I("mirror", mirror), T("file", FileOf(image))});
  return result;
}

int DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int handle,
                    int transparent) {
  Image* image = FindImage(handle);
  if (image && S().rendering && width > 0 && height > 0) {
    // Clip the source rectangle to the image, moving the destination along.
    const Pixels& p = *image->pixels;
    long long x0 = std::max<long long>(srcX, 0), y0 = std::max<long long>(srcY, 0);
    // Widened before adding, because srcX + width can overflow an int. With srcX -10, width 50 and
    // an image 32 wide, x0 is 0 and x1 is 32.
    long long x1 = std::min<long long>(static_cast<long long>(srcX) + width, p.width);
    long long y1 = std::min<long long>(static_cast<long long>(srcY) + height, p.height);
    if (x1 > x0 && y1 > y0) {
      // The destination shifts by what was cut from the left and top, so the visible part stays in
      // place: srcX -10 at x 100 draws from 110, unscaled.
      double dx = x + double(x0 - srcX), dy = y + double(y0 - srcY);
      RenderImage(*image, dx, dy, int(x0), int(y0), int(x1 - x0), int(y1 - y0), double(x1 - x0),
                  double(y1 - y0), 0.0, false, transparent != 0);
    }
  }
  int result = image ? 0 : -1;
  if (Logging())
    Log("DrawImageRegion", result,
        {I("x", x), I("y", y), I("srcX", srcX), I("srcY", srcY), I("width", width),
         I("height", height), I("handle", handle), I("transparent", transparent),
         T("file", FileOf(image))});
  return result;
}

int DrawRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled) {
  int result = Dead() ? -1 : 0;
  // Corners are not swapped: an empty or reversed rectangle draws nothing but still returns 0.
  if (!Dead() && S().rendering && x2 > x1 && y2 > y1)
    RenderRectangle(x1, y1, x2, y2, colour, filled != 0);
  if (Logging())
    Log("DrawRectangle", result,
        {I("x1", x1), I("y1", y1), I("x2", x2), I("y2", y2), I("colour", colour),
         I("filled", filled)});
  return result;
}
