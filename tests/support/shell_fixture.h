// The shell's tests: a folder with a tiny copy of every image and sound the
// game loads, and on top of it the state start-up leaves.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"
#include "support/call_log.h"
#include "support/data_folder.h"
#include "support/game_test.h"
#include "support/headless.h"

// Every test runs inside a fresh folder holding every file the game loads, so
// that handles are valid and the log names files. Sounds last 10 ms, less
// than a pass.
class DataFolderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder_.emplace().EveryGameFile(10);
  }

 private:
  std::optional<DataFolder> folder_;
};

// The state start-up leaves, without running WinMain: the headless library,
// the ship, the tables.
class ShellTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    StartHeadless();
    ASSERT_TRUE(StartUp());
  }
};
