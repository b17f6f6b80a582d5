// The fixtures every test of the game starts from: the program's start state
// (see ResetGame), and on top of it the headless platform with the ship.
#pragma once

#include <gtest/gtest.h>

#include "platform/platform_control.h"
#include "player/player.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "support/game_reset.h"
#include "support/headless.h"

// The game as the program starts it; a ship the test made is deleted at the end.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override {
    delete player;
    player = nullptr;
  }

  // The headless platform, then the ship at (x, y) as the program makes it.
  static void StartWithShip(double x = ShipStartX, double y = ShipStartY,
                            platform::HeadlessConfig config = {}) {
    StartHeadless(config);
    player = new Player(x, y);
  }
};

// The headless platform and the ship at (300, 400), with no file behind them:
// the ship's loads fail, so it is 0 x 0.
class HeadlessGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartWithShip();
  }
};
