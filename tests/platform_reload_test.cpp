// Loading an image file again after DeleteAllImages, as the end screens do:
// whatever the file holds now is what loads, never what it held before.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/decoders.h"
#include "support/call_log.h"
#include "support/files.h"
#include "support/game_test.h"

namespace {

std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t r, std::uint8_t g,
                                std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return rgba;
}

struct ReloadFixture : GameTest {
  ScratchFolder dir;
  std::string file = dir / "tile.png";

  void SetUp() override {
    GameTest::SetUp();
    platform::HeadlessConfig config;
    config.screenshots = {{1, dir / "shot.png"}};
    StartHeadless(config);
  }

  // Loads the file after dropping every image; its size, or -1 x -1.
  std::pair<int, int> Reload(int& handle) {
    DeleteAllImages(0);
    handle = LoadImageFile(file.c_str());
    int w = -1, h = -1;
    QueryImageSize(handle, &w, &h);
    return {w, h};
  }

  // The colour the image draws in a screenshot pass.
  std::array<int, 3> Drawn(int handle) {
    ClearDrawTarget();
    DrawImageAt(0, 0, handle, 0);
    PresentBackBuffer();
    auto bytes = ReadBytes(dir / "shot.png");
    platform::Pixels shot;
    std::string error;
    EXPECT_TRUE(platform::DecodePng(bytes.data(), bytes.size(), shot, error)) << error;
    return {shot.rgba[0], shot.rgba[1], shot.rgba[2]};
  }
};

TEST_F(ReloadFixture, ReloadTakesWhatTheFileHoldsNow) {
  int handle = -1;
  WriteRgbaPng(file, 2, 2, Solid(2, 2, 255, 0, 0));
  EXPECT_EQ(Reload(handle), (std::pair{2, 2}));
  EXPECT_EQ(Reload(handle), (std::pair{2, 2}));

  // Same size, other pixels: the new pixels load.
  WriteRgbaPng(file, 2, 2, Solid(2, 2, 0, 255, 0));
  EXPECT_EQ(Reload(handle), (std::pair{2, 2}));
  EXPECT_EQ(Drawn(handle), (std::array{0, 255, 0}));
}

TEST_F(ReloadFixture, AFileThatBreaksOrGoesFailsOnReload) {
  int handle = -1;
  WriteRgbaPng(file, 3, 1, Solid(3, 1, 9, 9, 9));
  EXPECT_EQ(Reload(handle), (std::pair{3, 1}));

  auto bytes = ReadBytes(file);
  bytes.resize(bytes.size() / 2);
  WriteBytes(file, bytes);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reload(handle), (std::pair{-1, -1}));
  EXPECT_EQ(handle, -1);

  WriteRgbaPng(file, 3, 1, Solid(3, 1, 9, 9, 9));
  EXPECT_EQ(Reload(handle), (std::pair{3, 1}));
  std::filesystem::remove(file);
  EXPECT_EQ(Reload(handle), (std::pair{-1, -1}));
  testing::internal::GetCapturedStderr();
}

TEST_F(ReloadFixture, KeepsNoneOfTheFilesBytesAndRefusesOneByteBeyondTheLimit) {
  // A picture followed by zeros up to the 8 MB limit, which the decoder never reads.
  constexpr std::uintmax_t Limit = 8u << 20;
  int handle = -1;
  WriteRgbaPng(file, 2, 2, Solid(2, 2, 1, 2, 3));
  std::filesystem::resize_file(file, Limit);
  EXPECT_EQ(Reload(handle), (std::pair{2, 2}));
  EXPECT_EQ(Reload(handle), (std::pair{2, 2}));
  EXPECT_LT(platform::ImageCacheBytes(), 4096u) << "the cache keeps the file's bytes";

  std::filesystem::resize_file(file, Limit + 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reload(handle), (std::pair{-1, -1}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 8 MB"), std::string::npos);
}

}  // namespace
