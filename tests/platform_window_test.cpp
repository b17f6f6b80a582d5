// The real window path where no display exists: a clean failure, nothing else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

namespace {

TEST(PlatformWindow, NoDisplayFailsWithOneLine) {
  platform::UseWindow();  // as at program start, whatever ran before in this process
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_FALSE(platform::IsHeadless());
  SetWindowCaption("Sorvanne");
  testing::internal::CaptureStderr();
  int result = LibraryStart();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("sorvanne: no display to open the window on: ", 0), 0u) << err;
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(LibraryShutdown(), 0);
  EXPECT_EQ(LibraryShutdown(), 0);
}

}  // namespace
