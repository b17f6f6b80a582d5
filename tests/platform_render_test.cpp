// Headless screenshots: the pass's draw calls rendered for real and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/decoders.h"
#include "support/files.h"
#include "support/game_test.h"
#include "support/screenshot.h"

namespace {

// The fixture image, 3x2:  red    black        green@alpha128
//                          blue   white        (10,20,30)@alpha0
constexpr std::uint8_t fixtureBytes[] = {
    255, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 255, 10, 20, 30, 0,
};

// The handles stay -1 until Render has loaded both files. The test lambdas capture by reference,
// so they see the loaded handles when draw runs, not the -1 that stood when the lambda was made.
struct RenderFixture : GameTest {
  ScratchFolder dir;
  int image = -1;
  int arrow = -1;  // 4x2: left half red, right half green

  // Runs pass 1 with `draw` as its drawing and returns the screenshot.
  Shot Render(const std::function<void()>& draw) {
    std::string shot = dir / "shot.png";
    platform::HeadlessConfig config;
    config.screenshots = {{1, shot}};
    // The screenshot list has to be in place before the drawing: the one round of ClearDrawTarget,
    // draw and PresentBackBuffer below is pass 1, and ReadShot then opens the file that pass
    // leaves.
    StartHeadless(config);
    WriteRgbaPng(dir / "fixture.png", 3, 2,
                 std::vector<std::uint8_t>(std::begin(fixtureBytes), std::end(fixtureBytes)));
    std::vector<std::uint8_t> arrowPixels;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x)
        arrowPixels.insert(arrowPixels.end(),
                           {std::uint8_t(x < 2 ? 255 : 0), std::uint8_t(x < 2 ? 0 : 255), 0, 255});
    WriteRgbaPng(dir / "arrow.png", 4, 2, arrowPixels);
    image = LoadImageFile((dir / "fixture.png").c_str());
    arrow = LoadImageFile((dir / "arrow.png").c_str());
    ClearDrawTarget();
    draw();
    PresentBackBuffer();
    Shot s = ReadShot(shot);
    EXPECT_EQ(s.pixels.width, 640);
    EXPECT_EQ(s.pixels.height, 480);
    return s;
  }
};

// The backdrop is neither black nor a fixture colour, so a skipped pixel still reads 100 while a
// black pixel that was drawn reads 0.
void Grey(int x1, int y1, int x2, int y2) {
  DrawRectangle(x1, y1, x2, y2, MakeScreenColour(100, 100, 100), 1);
}

// Over grey, the green pixel with alpha 128 gives 100 * 127 / 255 = 49.8 in red and blue and 128 +
// 49.8 = 177.8 in green. In the opaque copy at x = 20 the black pixel covers the grey, and the
// alpha-0 pixel shows its stored (10, 20, 30). Column 13 is the first one past the image.
TEST_F(RenderFixture, TransparentSkipsBlackAndUsesAlphaOpaqueIgnoresBoth) {
  Shot s = Render([&] {
    Grey(0, 0, 100, 100);
    DrawImageAt(10, 10, image, 1);
    DrawImageAt(20, 10, image, 0);
  });
  struct Case {
    int x, y;
    Rgb want;
  } cases[] = {
      {10, 10, {255, 0, 0}},  {11, 10, {100, 100, 100}}, {12, 10, {50, 177, 50}},
      {10, 11, {0, 0, 255}},  {11, 11, {255, 255, 255}}, {12, 11, {100, 100, 100}},
      {20, 10, {255, 0, 0}},  {21, 10, {0, 0, 0}},       {22, 10, {0, 255, 0}},
      {22, 11, {10, 20, 30}}, {13, 10, {100, 100, 100}}, {5, 5, {100, 100, 100}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(s.At(c.x, c.y), c.want)) << c.x << "," << c.y << " " << s.At(c.x, c.y);
}

// Mode 2 adds the image scaled by its strength: at 255 red gives 100 + 255, held at 255, and at
// 128 it gives 100 + 128 = 228. Mode 1 mixes: at 128 red gives 128 + 49.8 = 177.8 and the empty
// channels fall to 49.8. Tint multiplies, so white under (128, 255, 0) becomes that colour.
TEST_F(RenderFixture, TintAndBlendModesApplyToImagesAndRectangles) {
  Shot s = Render([&] {
    Grey(0, 0, 200, 100);
    SetDrawTint(128, 255, 0);
    DrawImageAt(10, 10, image, 1);  // white pixel at (11, 11)
    SetDrawTint(256, 265, 255);     // clamped: no tint
    SetBlendMode(2, 255);
    DrawImageAt(20, 10, image, 1);  // red added onto grey at (20, 10)
    SetBlendMode(2, 128);
    DrawImageAt(30, 10, image, 1);
    SetBlendMode(1, 128);
    DrawImageAt(40, 10, image, 0);
    DrawRectangle(50, 10, 52, 12, MakeScreenColour(255, 255, 255), 1);
    // Mode 0 ignores its strength: with 0 here, the next rectangle still shows 200 in the channels
    // its tint keeps.
    SetBlendMode(0, 0);
    SetDrawTint(255, 0, 255);
    DrawRectangle(60, 10, 62, 12, MakeScreenColour(200, 200, 200), 1);
  });
  struct Case {
    int x, y;
    Rgb want;
  } cases[] = {
      {11, 11, {128, 255, 0}},   {10, 10, {128, 0, 0}},   {20, 10, {255, 100, 100}},
      {30, 10, {228, 100, 100}}, {40, 10, {177, 50, 50}}, {50, 10, {177, 177, 177}},
      {60, 10, {200, 0, 200}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(s.At(c.x, c.y), c.want)) << c.x << "," << c.y << " " << s.At(c.x, c.y);
}

// The second corner is exclusive: (10, 10) to (20, 15) fills x 10 to 19 and y 10 to 14. With a
// last argument of 0 only the border is drawn, so (39, 19) is white and the inside at (35, 15)
// stays black. Corners in the wrong order are not swapped.
TEST_F(RenderFixture, RectanglesEndBeforeTheirSecondCorner) {
  Shot s = Render([&] {
    std::uint32_t white = MakeScreenColour(255, 255, 255);
    DrawRectangle(10, 10, 20, 15, white, 1);
    DrawRectangle(30, 10, 40, 20, white, 0);
    DrawRectangle(50, 10, 50, 20, white, 1);  // no width
    DrawRectangle(60, 20, 70, 10, white, 1);  // upside down
  });
  Rgb white{255, 255, 255}, black{0, 0, 0};
  struct Case {
    int x, y;
    Rgb want;
  } cases[] = {
      {10, 10, white}, {19, 14, white}, {20, 14, black}, {19, 15, black}, {9, 10, black},
      {30, 10, white}, {39, 19, white}, {39, 10, white}, {40, 15, black}, {35, 20, black},
      {35, 15, black}, {50, 15, black}, {65, 15, black},
  };
  for (const Case& c : cases) EXPECT_EQ(s.At(c.x, c.y), c.want) << c.x << "," << c.y;
}

// The source corner follows the position, then width and height. From (2, 0) a 5x5 request finds
// only column 2 and rows 0 and 1, so it shrinks to 1x2 and its neighbours stay black.
TEST_F(RenderFixture, RegionsDrawTheirRectangleOnly) {
  Shot s = Render([&] {
    DrawImageRegion(10, 10, 0, 0, 3, 0, image, 0);  // height 0: nothing
    DrawImageRegion(20, 10, 0, 0, 0, 2, image, 0);  // width 0: nothing
    DrawImageRegion(30, 10, 1, 1, 2, 1, image, 0);  // white, (10,20,30)
    DrawImageRegion(40, 10, 2, 0, 5, 5, image, 0);  // clipped to one column
  });
  Rgb black{0, 0, 0};
  EXPECT_EQ(s.At(10, 10), black);
  EXPECT_EQ(s.At(20, 10), black);
  EXPECT_EQ(s.At(30, 10), (Rgb{255, 255, 255}));
  EXPECT_EQ(s.At(31, 10), (Rgb{10, 20, 30}));
  EXPECT_EQ(s.At(32, 10), black);
  EXPECT_EQ(s.At(30, 11), black);
  EXPECT_EQ(s.At(40, 10), (Rgb{0, 255, 0}));
  EXPECT_EQ(s.At(40, 11), (Rgb{10, 20, 30}));
  EXPECT_EQ(s.At(41, 10), black);
  EXPECT_EQ(s.At(40, 12), black);
}

// The centre of the pixels of one colour inside a box around (cx, cy).
struct Centroid {
  double x = 0, y = 0;
  int count = 0;
};
// The box reaches 10 pixels each way, so shapes drawn 50 apart never share one.
Centroid Find(const Shot& s, int cx, int cy, bool (*match)(const Rgb&)) {
  Centroid c;
  for (int y = cy - 10; y <= cy + 10; ++y)
    for (int x = cx - 10; x <= cx + 10; ++x)
      if (match(s.At(x, y))) c.x += x, c.y += y, ++c.count;
  // Without a match the sums stay 0 and nothing is divided; callers check the count to tell this
  // from a real centre.
  if (c.count) c.x /= c.count, c.y /= c.count;
  return c;
}
// An even mix of red and green, about 127 each, matches neither test, so blended pixels are not
// counted.
bool IsRed(const Rgb& c) { return c.r > 200 && c.g < 50; }
bool IsGreen(const Rgb& c) { return c.g > 200 && c.r < 50; }

// The arrow is 4x2, so each colour has 4 pixels at scale 1. The tolerances allow for which side of
// the centre an even-sized image falls on.
TEST_F(RenderFixture, RotationIsClockwiseAboutTheCentre) {
  Shot s = Render([&] {
    DrawImageRotated(50, 50, 1.0, 0.0, arrow, 1, 0);
    DrawImageRotated(100, 50, 1.0, 1.5707965, arrow, 1, 0);
    DrawImageRotated(150, 50, 2.0, 0.0, arrow, 1, 0);
  });
  Centroid red = Find(s, 50, 50, IsRed), green = Find(s, 50, 50, IsGreen);
  EXPECT_EQ(red.count, 4);
  EXPECT_LT(red.x, 50);
  EXPECT_GT(green.x, 49);
  EXPECT_NEAR((red.y + green.y) / 2, 49.5, 0.6);
  // A quarter turn clockwise: the right half ends up below.
  red = Find(s, 100, 50, IsRed), green = Find(s, 100, 50, IsGreen);
  EXPECT_EQ(red.count, 4);
  EXPECT_EQ(green.count, 4);
  EXPECT_LT(red.y, 50);
  EXPECT_GT(green.y, 49.5);
  // After the quarter turn both halves share the same columns and differ only in height.
  EXPECT_NEAR(red.x, green.x, 0.6);
  EXPECT_NEAR(red.x, 99.5, 1.0);
  // Scale 2 doubles both sides around the same centre.
  red = Find(s, 150, 50, IsRed);
  // At scale 2 the red half is 4x4 = 16 pixels; columns 146 to 149 have their centre at 147.5.
  EXPECT_EQ(red.count, 16);
  EXPECT_NEAR(red.x, 147.5, 0.6);
}

TEST_F(RenderFixture, TextIsDrawnInItsColour) {
  Shot s = Render([&] {
    DrawTextAt(100, 100, "HP", MakeScreenColour(255, 0, 0), 0);
    DrawTextFormatted(100, 200, MakeScreenColour(255, 255, 255), "%.1f fps", 58.8);
  });
  // Dim red pixels, up to 100, go into neither count, but a trace of green or blue in the box
  // counts as other and fails the test.
  int red = 0, other = 0, white = 0;
  for (int y = 95; y < 125; ++y)
    for (int x = 95; x < 160; ++x) {
      Rgb c = s.At(x, y);
      if (c.r > 100 && c.g == 0 && c.b == 0)
        ++red;
      else if (c.g > 0 || c.b > 0)
        ++other;
    }
  for (int y = 195; y < 225; ++y)
    for (int x = 95; x < 200; ++x)
      if (s.At(x, y).g > 200) ++white;
  // Only lower bounds, as the exact number of lit pixels depends on the font.
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);
  EXPECT_GT(white, 40);
  // Nothing above or left of the text's top-left corner.
  for (int x = 90; x < 160; ++x) EXPECT_EQ(s.At(x, 99), (Rgb{0, 0, 0}));
}

// The file must be missing after pass 1, appear with pass 2 and still be there after pass 3. This
// test starts its own headless run, because Render would list pass 1.
TEST_F(RenderFixture, OnlyTheListedPassesAreRendered) {
  std::string first = dir / "pass2.png";
  platform::HeadlessConfig config;
  config.screenshots = {{2, first}};
  StartHeadless(config);
  for (int pass = 1; pass <= 3; ++pass) {
    ClearDrawTarget();
    PresentBackBuffer();
    EXPECT_EQ(std::filesystem::exists(first), pass >= 2) << pass;
  }
}

}  // namespace
