// The scrolling stage pictures and the bomb's still backdrop, drawn as source
// rectangles straight from the loaded images.
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// Stage 1's picture is 1280 rows; the field shows 480 of them.
constexpr int CloudRows = 1280;
constexpr int FieldRows = 480;

void DrawScrollingPicture(std::int32_t image) {
  const int s = static_cast<int>(scrollY);
  DrawImageRegion(141, 0, 0, s, 360, FieldRows - s, image, 0);
  DrawImageRegion(141, FieldRows - s, 0, 0, 360, s, image, 0);
  if (paused != 1) scrollY -= 2.0;
  if (scrollY <= 0) scrollY = 480.0;
}

void DrawClouds() {
  const int k = cloudScroll;
  if (k >= -FieldRows && k <= 0) {
    // The wrap from row 0 back to row 1279 lies inside the field.
    DrawImageRegion(140, 0, 60, k + CloudRows, 360, -k, imageCloudBackground, 0);
    DrawImageRegion(140, -k, 60, 0, 360, k + FieldRows, imageCloudBackground, 0);
  } else if (k >= -CloudRows && k < -FieldRows) {
    DrawImageRegion(140, 0, 60, k + CloudRows, 360, FieldRows, imageCloudBackground, 0);
  }
}

}  // namespace

void DrawBackground() {
  switch (stage) {
    case 1: DrawClouds(); break;
    case 2: DrawScrollingPicture(imageBackgroundStage2); break;
    case 3: DrawScrollingPicture(imageBackgroundStage3); break;
  }
  // The cloud offset counts in every stage, seen or not.
  if (paused != 1) cloudScroll -= 2;
  if (cloudScroll < -CloudRows) cloudScroll = 0;
}

void DrawBombBackdrop() {
  SetBlendMode(1, 255);
  DrawImageRegion(141, 0, 60, 0, 360, FieldRows, imageBombBackdrop, 0);
  SetBlendMode(0, 0);
}
