// Opaque draws ignore the image's alpha and keep its black, whatever the
// blend mode, even when the same image is also drawn transparent.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/decoders.h"
#include "support/files.h"
#include "support/headless.h"
#include "support/screenshot.h"

namespace {

TEST(PlatformOpaqueDraw, IgnoresAlphaAndKeepsBlackInEveryBlendMode) {
  ScratchFolder dir;
  platform::HeadlessConfig config;
  config.screenshots = {{1, dir / "shot.png"}};
  StartHeadless(config);
  // 2x1: pure black, then (10, 20, 30) with alpha 0.
  WriteRgbaPng(dir / "pair.png", 2, 1, {0, 0, 0, 255, 10, 20, 30, 0});
  int image = LoadImageFile((dir / "pair.png").c_str());

  ClearDrawTarget();
  DrawRectangle(0, 0, 100, 20, MakeScreenColour(100, 100, 100), 1);
  DrawImageAt(10, 10, image, 1);  // transparent first: both pixels skipped
  SetBlendMode(1, 128);
  DrawImageAt(20, 10, image, 0);
  SetBlendMode(2, 255);
  DrawImageAt(30, 10, image, 0);
  SetBlendMode(0, 0);
  DrawImageAt(40, 10, image, 0);
  DrawImageAt(50, 10, image, 1);
  PresentBackBuffer();

  const Shot shot = ReadShot(dir / "shot.png");
  struct Case {
    int x;
    Rgb want;
  } cases[] = {
      {10, {100, 100, 100}}, {11, {100, 100, 100}},  // transparent
      {20, {50, 50, 50}},    {21, {55, 60, 65}},     // alpha at 128, opaque
      {30, {100, 100, 100}}, {31, {110, 120, 130}},  // additive, opaque
      {40, {0, 0, 0}},       {41, {10, 20, 30}},     // no blending
      {50, {100, 100, 100}}, {51, {100, 100, 100}},  // transparent again
  };
  for (const Case& c : cases) {
    const Rgb got = shot.At(c.x, 10);
    EXPECT_TRUE(Near(got, c.want)) << "x " << c.x << ": " << got;
  }
}

}  // namespace
