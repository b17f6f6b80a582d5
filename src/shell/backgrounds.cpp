// The scrolling stage pictures and the bomb's still backdrop, drawn as source
// rectangles straight from the loaded images.
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// Stage 1's picture is 1280 rows; the field shows FieldHeight of them.
constexpr int CloudRows = 1280;
// The clouds and the bomb's backdrop are 480 columns wide; the field shows the middle ones.
constexpr int MiddleColumn = 60;

void DrawScrollingPicture(std::int32_t image) {
  const int s = static_cast<int>(scrollY);
  DrawImageRegion(PictureLeft, FieldTop, 0, s, FieldWidth, FieldHeight - s, image, 0);
  DrawImageRegion(PictureLeft, FieldHeight - s, 0, 0, FieldWidth, s, image, 0);
  if (paused != 1) scrollY -= 2.0;
  if (scrollY <= 0) scrollY = FieldHeight;
}

void DrawClouds() {
  const int k = cloudScroll;
  if (k >= -FieldHeight && k <= 0) {
    // The wrap from row 0 back to row 1279 lies inside the field.
    DrawImageRegion(FieldLeft, FieldTop, MiddleColumn, k + CloudRows, FieldWidth, -k,
                    imageCloudBackground, 0);
    DrawImageRegion(FieldLeft, -k, MiddleColumn, 0, FieldWidth, k + FieldHeight,
                    imageCloudBackground, 0);
  } else if (k >= -CloudRows && k < -FieldHeight) {
    DrawImageRegion(FieldLeft, FieldTop, MiddleColumn, k + CloudRows, FieldWidth, FieldHeight,
                    imageCloudBackground, 0);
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
  DrawImageRegion(PictureLeft, FieldTop, MiddleColumn, 0, FieldWidth, FieldHeight,
                  imageBombBackdrop, 0);
  SetBlendMode(0, 0);
}
