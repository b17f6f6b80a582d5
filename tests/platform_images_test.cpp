// Image loading: every PNG colour type and JPEG decoded to RGBA, bad files refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>

#include "platform/decoders.h"
#include "support/call_log.h"
#include "support/files.h"
#include "support/headless.h"

namespace {

// Writes small PNG and JPEG files into a scratch folder and checks what the decoders and the image
// loader make of them. DecodePng and DecodeJpeg are called directly on a file's bytes, while
// LoadImageFile needs StartHeadless first and gives handles that the size, draw and release calls
// then use. PNG results are compared byte for byte, JPEG colours within a small margin. ValidPng
// and ValidJpeg supply good files, which the tests for bad input cut short or alter.
struct PngCase {
  const char* name;
  PngSpec spec;
  std::vector<std::uint8_t> rgba;  // the two pixels expected
};

// Each picture is 2x1, so eight RGBA bytes are expected whatever the source format. In gray1 the
// top two bits of 0x80 are 1 and 0, giving white then black. Sixteen-bit samples keep their high
// byte, so 0x12, 0x34 becomes 0x12. In paletteTrns the single alpha, 128, belongs to entry 0, and
// entry 1 stays opaque.
std::vector<PngCase> PngCases() {
  // Shared by both palette cases. The plain one uses the indices 1, 0, so its colours come out in
  // the opposite order to the table.
  std::vector<png_color> palette{{1, 2, 3}, {4, 5, 6}};
  return {
      {"gray8",
       {2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128}, {}, {}},
       {0, 0, 0, 255, 128, 128, 128, 255}},
      {"gray1", {2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}, {}, {}}, {255, 255, 255, 255, 0, 0, 0, 255}},
      {"grayAlpha",
       {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 200, 255}, {}, {}},
       {10, 10, 10, 20, 200, 200, 200, 255}},
      {"palette",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette, {}},
       {4, 5, 6, 255, 1, 2, 3, 255}},
      {"paletteTrns",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, palette, {128}},
       {1, 2, 3, 128, 4, 5, 6, 255}},
      {"rgb",
       {2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}},
       {1, 2, 3, 255, 4, 5, 6, 255}},
      {"rgba",
       {2, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"rgb16",
       {2,
        1,
        PNG_COLOR_TYPE_RGB,
        16,
        {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 1, 0, 2, 0, 3, 0},
        {},
        {}},
       {0x12, 0x56, 0x9a, 255, 1, 2, 3, 255}},
      {"rgba16",
       {2, 1, PNG_COLOR_TYPE_RGBA, 16, {9, 0, 8, 0, 7, 0, 6, 0, 5, 0, 4, 0, 3, 0, 2, 0}, {}, {}},
       {9, 8, 7, 6, 5, 4, 3, 2}},
      {"interlaced",
       {2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {}, true},
       {1, 2, 3, 255, 4, 5, 6, 255}},
  };
}

TEST(PlatformImages, DecodesEveryPngColourType) {
  ScratchFolder dir;
  for (const PngCase& c : PngCases()) {
    SCOPED_TRACE(c.name);
    std::string file = dir / (std::string(c.name) + ".png");
    WritePng(file, c.spec);
    auto bytes = ReadBytes(file);
    platform::Pixels pixels;
    std::string error;
    ASSERT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), pixels, error)) << error;
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 1);
    EXPECT_EQ(pixels.rgba, c.rgba);
  }
}

TEST(PlatformImages, DecodesRgbAndGrayJpeg) {
  ScratchFolder dir;
  // One component means gray, which must come out with the same value in red, green and blue.
  struct Case {
    int components;
    std::uint8_t r, g, b;
  } cases[] = {{3, 200, 100, 50}, {1, 90, 90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    std::vector<std::uint8_t> pixels;
    // Every pixel has the same colour, so JPEG's lossy coding changes it very little and a margin
    // of 3 is enough below.
    for (int i = 0; i < 16 * 8; ++i) {
      if (c.components == 3)
        pixels.insert(pixels.end(), {c.r, c.g, c.b});
      else
        pixels.push_back(c.r);
    }
    std::string file = dir / "solid.jpg";
    WriteJpeg(file, 16, 8, c.components, pixels);
    StartHeadless();
    int handle = LoadImageFile(file.c_str());
    ASSERT_GE(handle, 0);
    int w = 0, h = 0;
    EXPECT_EQ(QueryImageSize(handle, &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    auto bytes = ReadBytes(file);
    platform::Pixels decoded;
    std::string error;
    ASSERT_TRUE(platform::DecodeJpeg(bytes.data(), bytes.size(), decoded, error)) << error;
    EXPECT_NEAR(decoded.rgba[0], c.r, 3);
    EXPECT_NEAR(decoded.rgba[1], c.g, 3);
    EXPECT_NEAR(decoded.rgba[2], c.b, 3);
    // JPEG carries no alpha, so the decoder has to fill in opaque.
    EXPECT_EQ(decoded.rgba[3], 255);
  }
}

// Leaves valid.png in the folder as well as returning its bytes: HandlesAndRelease uses only the
// file, while other tests alter the returned copy.
std::vector<std::uint8_t> ValidPng(const ScratchFolder& dir) {
  std::vector<std::uint8_t> rgba(32 * 32 * 4);
  // The product is cut to a byte, so the values run round 0..255: index 37 gives 259, stored as 3.
  // The corrupt case flips the byte in the middle of the file, which must fall inside the image
  // data, so keep that in mind when changing the size or pattern.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 7);
  WriteRgbaPng(dir / "valid.png", 32, 32, rgba);
  return ReadBytes(dir / "valid.png");
}

std::vector<std::uint8_t> ValidJpeg(const ScratchFolder& dir) {
  std::vector<std::uint8_t> rgb(64 * 64 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 13);
  WriteJpeg(dir / "valid.jpg", 64, 64, 3, rgb);
  return ReadBytes(dir / "valid.jpg");
}

// Counts line ends, so text without a final newline counts one fewer.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(PlatformImages, BadFilesGiveMinusOneAndOneLine) {
  ScratchFolder dir;
  auto png = ValidPng(dir);
  auto jpeg = ValidJpeg(dir);
  auto flipped = png;
  flipped[flipped.size() / 2] ^= 0x55;  // inside the image data: CRC mismatch
  // With write false the file is never created; empty.png does exist but has no bytes. The first 8
  // bytes of a PNG are its signature alone, with no header after it.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool write;
  } cases[] = {
      {"missing.png", {}, false},
      {"empty.png", {}, true},
      {"text.png", {'h', 'e', 'l', 'l', 'o', '\n'}, true},
      {"signature-only.png", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), true},
      {"truncated.png", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2), true},
      {"corrupt.png", flipped, true},
      {"truncated.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
       true},
      {"header-only.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = dir / c.name;
    if (c.write) WriteBytes(file, c.bytes);
    // Started afresh for each file and before the capture, so the live count begins at zero and
    // only the loader's output is counted.
    StartHeadless();
    testing::internal::CaptureStderr();
    int handle = LoadImageFile(file.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(c.name), std::string::npos) << err;
    EXPECT_EQ(platform::LiveImageCount(), 0);
    // The failed load's -1 can be passed on to a draw, which refuses it.
    EXPECT_EQ(DrawImageAt(0, 0, handle, 1), -1);
  }
}

TEST(PlatformImages, HandlesAndRelease) {
  ScratchFolder dir;
  ValidPng(dir);
  StartHeadless();
  std::string file = dir / "valid.png";
  int a = LoadImageFile(file.c_str());
  int b = LoadImageFile(file.c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // Loading the same file twice gives two separate images, each with its own handle.
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::LiveImageCount(), 2);
  EXPECT_EQ(platform::ImageFile(a), file);

  // Neither 7 nor 8 is the real size, so it shows whether the call wrote to them.
  int w = 7, h = 8;
  EXPECT_EQ(QueryImageSize(a, &w, &h), 0);
  EXPECT_EQ(w, 32);
  auto q = LastCallOf("QueryImageSize");
  // The log holds the sizes the call wrote, not the 7 and 8 passed in.
  EXPECT_EQ(IntArg(q, "width"), 32);
  EXPECT_EQ(IntArg(q, "height"), 32);
  EXPECT_EQ(TextArg(q, "file"), file);

  // Invalid handles leave the outputs alone and draw nothing.
  for (int bad : {-1, 0, 12345}) {
    // Set again for each handle, so that a write made for one cannot hide behind another.
    w = 7, h = 8;
    EXPECT_EQ(QueryImageSize(bad, &w, &h), -1);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(DrawImageRotated(10, 10, 1.0, 0.5, bad, 1, 0), -1);
    EXPECT_EQ(TextArg(LastCallOf("DrawImageRotated"), "file"), "");
  }

  EXPECT_EQ(DeleteAllImages(0), 0);
  EXPECT_EQ(platform::LiveImageCount(), 0);
  EXPECT_EQ(platform::ImageFile(a), "");
  EXPECT_EQ(DrawImageAt(0, 0, a, 1), -1);
  // The new image must not be given the number in a, or the old handle would quietly refer to this
  // picture.
  int c = LoadImageFile(file.c_str());
  EXPECT_GE(c, 0);
  EXPECT_EQ(platform::LiveImageCount(), 1);
  // A handle from before the release stays dead.
  EXPECT_EQ(QueryImageSize(a, &w, &h), -1);
  EXPECT_EQ(DrawImageAt(0, 0, c, 0), 0);
  EXPECT_EQ(TextArg(LastCallOf("DrawImageAt"), "file"), file);
}

TEST(PlatformImages, RefusesHugeDimensionsWithoutAllocating) {
  // A valid header claiming 100000 x 100000 pixels.
  ScratchFolder dir;
  auto png = ValidPng(dir);
  // In a PNG the signature takes 8 bytes, then the header chunk's length 4 and its type 4, so the
  // width starts at 16 and the height at 20, high byte first. 0x000186A0 is 65536 + 34304 + 160 =
  // 100000.
  png[16] = 0x00, png[17] = 0x01, png[18] = 0x86, png[19] = 0xA0;  // width
  png[20] = 0x00, png[21] = 0x01, png[22] = 0x86, png[23] = 0xA0;  // height
  // The checksum covers the chunk's 4 type bytes and 13 data bytes, 17 from offset 12, but not the
  // length before them. Without a new one the file could be refused for its checksum and the size
  // never be tested.
  uLong crc = crc32(0, png.data() + 12, 17);                       // so only the size is wrong
  // Stored right after the data, at 12 + 17 = 29, high byte first: the shifts are 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  platform::Pixels pixels;
  std::string error;
  // As RGBA the claimed picture would need 100000 x 100000 x 4 = 40000000000 bytes, more than 32
  // bits can count.
  EXPECT_FALSE(platform::DecodePng(png.data(), png.size(), pixels, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(pixels.rgba.empty());
}

}  // namespace
