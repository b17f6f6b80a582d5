// The base of every test fixture that touches the game or the platform: each
// test starts from the program's start state (see ResetGame), and a ship a
// test made is deleted when it ends.
#pragma once

#include <gtest/gtest.h>

#include "player/player.h"
#include "shell/game_state.h"
#include "support/game_reset.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override {
    delete player;
    player = nullptr;
  }
};
