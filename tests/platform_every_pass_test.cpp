// Rendering every pass without a file (for benchmarks), and going back to the
// real window after headless runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/call_log.h"
#include "support/files.h"
#include "support/game_test.h"

namespace {

struct EveryPassFixture : GameTest {
  ScratchFolder dir;

  // Three passes that draw an image and a rectangle, pass 2 screenshot to `shot`.
  // Returns the renderer name seen in each pass.
  std::vector<std::string> Run(bool everyPass, const std::string& shot) {
    platform::HeadlessConfig config;
    config.renderEveryPass = everyPass;
    config.screenshots = {{2, shot}};
    StartHeadless(config);
    WriteRgbaPng(dir / "dot.png", 2, 2, std::vector<std::uint8_t>(16, 200));
    int image = LoadImageFile((dir / "dot.png").c_str());
    std::vector<std::string> names;
    for (int pass = 1; pass <= 3; ++pass) {
      ClearDrawTarget();
      DrawRectangle(10 * pass, 10, 10 * pass + 50, 60, MakeScreenColour(90, 120, 150), 1);
      DrawImageRotated(200, 200, 1.0, 0.5 * pass, image, 1, 0);
      names.push_back(platform::RendererName());
      PresentBackBuffer();
    }
    return names;
  }

  int FilesInDir() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      n += entry.is_regular_file();
    return n;
  }
};

TEST_F(EveryPassFixture, RendersEveryPassWritesOnlyTheScreenshots) {
  std::vector<std::string> plain = Run(false, dir / "plain.png");
  EXPECT_EQ(plain, (std::vector<std::string>{"", "software", ""}));

  std::vector<std::string> every = Run(true, dir / "every.png");
  EXPECT_EQ(every, (std::vector<std::string>{"software", "software", "software"}));

  // The screenshot is the same picture, and no other file was written.
  EXPECT_EQ(ReadBytes(dir / "every.png"), ReadBytes(dir / "plain.png"));
  EXPECT_EQ(FilesInDir(), 3);  // dot.png, plain.png, every.png
}

TEST(PlatformUseWindow, LeavesHeadlessForTheRealWindowPath) {
  platform::HeadlessConfig config;
  config.renderEveryPass = true;
  StartHeadless(config);
  ASSERT_TRUE(platform::IsHeadless());

  platform::UseWindow();
  EXPECT_FALSE(platform::IsHeadless());
  EXPECT_EQ(platform::RendererName(), "");
  // With no display, the real window cannot open.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LibraryStart(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("window"), std::string::npos) << err;
  EXPECT_EQ(ProcessMessage(), -1);
}

}  // namespace
