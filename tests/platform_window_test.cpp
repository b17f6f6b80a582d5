// The real window path where no display exists: a clean failure, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/call_log.h"
#include "support/game_test.h"

namespace {

// An environment variable set or unset for one test, then put back.
class EnvironmentChange {
 public:
  // The old value is copied into a string before the change, because setenv may invalidate the
  // text getenv returned. old_ stays empty if the variable was not set, which tells the destructor
  // to unset it again.
  EnvironmentChange(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentChange() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

using PlatformWindow = GameTest;

TEST_F(PlatformWindow, NoDisplayFailsWithOneLine) {
  EnvironmentChange display("DISPLAY", nullptr);
  EnvironmentChange wayland("WAYLAND_DISPLAY", nullptr);
  EnvironmentChange driver("SDL_VIDEODRIVER", "x11");
  ASSERT_FALSE(platform::IsHeadless());
  SetWindowCaption("Sorvanne");
  // Capture starts just before the call, so the line count below covers only what LibraryStart
  // writes.
  testing::internal::CaptureStderr();
  int result = LibraryStart();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("window"), std::string::npos) << err;
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(LibraryShutdown(), 0);
  EXPECT_EQ(LibraryShutdown(), 0);
}

}  // namespace
