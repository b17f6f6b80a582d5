// The ship's start-up, reset, movement, volleys and hit and death state.
#include <string>

#include "support/ship_fixture.h"

namespace {

int ActiveShots(int stream) {
  int n = 0;
  for (const PlayerShot& s : playerShots[stream]) n += s.active == 1;
  return n;
}

TEST_F(ShipTest, ConstructorLoadsInOrderAndSizesTheShip) {
  platform::ClearCallLog();
  Player ship(123.5, 77.0);
  std::vector<std::string> ops, paths;
  int lastImage = -1;
  for (const auto& c : platform::CallLog()) {
    ops.push_back(c.op);
    if (std::string(c.op) == "LoadImageFile") {
      paths.push_back(TextArg(c, "path"));
      // Ends up as the handle of the ninth load, which ties imageHpLogo to the last file on the
      // list.
      lastImage = c.result;
    }
  }
  // The size query needs a loaded image, so it comes after the loads; it is made on imageNormal
  // alone.
  const std::vector<std::string> expectOps = {"LoadImageFile",  "LoadImageFile", "LoadImageFile",
                                              "LoadImageFile",  "LoadImageFile", "LoadImageFile",
                                              "LoadImageFile",  "LoadImageFile", "LoadImageFile",
                                              "QueryImageSize", "LoadSoundFile"};
  EXPECT_EQ(ops, expectOps);
  EXPECT_EQ(paths, std::vector<std::string>(std::begin(shipImageFiles), std::end(shipImageFiles)));
  const auto sound = CallsOf("LoadSoundFile");
  ASSERT_EQ(sound.size(), 1u);
  EXPECT_EQ(TextArg(sound[0], "path"), "sound/shoot2.wav");
  EXPECT_EQ(IntArg(sound[0], "copies"), 3);
  EXPECT_EQ(IntArg(sound[0], "unused"), -1);
  EXPECT_EQ(ship.x, 123.5);
  EXPECT_EQ(ship.y, 77.0);
  EXPECT_EQ(ship.width, 64);
  EXPECT_EQ(ship.height, 48);
  EXPECT_EQ(ship.radius, 1);  // (32 * 5) / 100
  EXPECT_EQ(ship.imageHpLogo, lastImage);
  const auto query = CallsOf("QueryImageSize");
  ASSERT_EQ(query.size(), 1u);
  EXPECT_EQ(IntArg(query[0], "handle"), ship.imageNormal);
}

TEST_F(ShipTest, ResetKeepsPlaceAndSizeAndClearsTheRest) {
  // These values differ from those of a freshly reset ship, so what is kept and what is cleared
  // can be told apart afterwards.
  player->x = 211.25;
  player->y = 99.5;
  player->frameCount = 17;
  player->hitTimer = 9;
  player->deathTimer = 150;
  player->hit = 1;
  player->dead = 1;
  playerShots[2][14].active = 1;
  const int sound = player->shotSound;
  platform::ClearCallLog();
  ResetPlayer();
  const auto loads = CallsOf("LoadImageFile");
  ASSERT_EQ(loads.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TextArg(loads[i], "path"), shipImageFiles[i]);
  // Only the images are loaded again. The old sound handle has to survive, since no new one is
  // fetched.
  EXPECT_TRUE(CallsOf("LoadSoundFile").empty());
  EXPECT_TRUE(CallsOf("DeleteAllImages").empty());
  EXPECT_EQ(player->imageHpLogo, loads[8].result);
  EXPECT_EQ(player->x, 211.25);
  EXPECT_EQ(player->y, 99.5);
  EXPECT_EQ(player->width, 64);
  EXPECT_EQ(player->radius, 1);
  EXPECT_EQ(player->shotSound, sound);
  EXPECT_EQ(player->frameCount, 0);
  EXPECT_EQ(player->hitTimer, 0);
  EXPECT_EQ(player->deathTimer, 0);
  EXPECT_EQ(player->hit, 0);
  EXPECT_EQ(player->dead, 0);
  EXPECT_EQ(playerShots[2][14].active, 0);
}

TEST_F(ShipTest, HeldZFiresOnEveryFifthFrameOneShotPerStream) {
  HoldKeys({KeyZ});
  std::vector<int> volleyFrames;
  for (int frame = 0; frame <= 11; ++frame) {
    const int before = ActiveShots(0);
    UpdatePlayer();
    // At ten pixels a move, no shot can leave the screen within these twelve frames, so a rise in
    // the count means a volley. frameCount is tested before it goes up, which is why frame 0
    // fires.
    if (ActiveShots(0) > before) volleyFrames.push_back(frame);
    EXPECT_EQ(ActiveShots(1), ActiveShots(0));
    EXPECT_EQ(ActiveShots(2), ActiveShots(0));
  }
  EXPECT_EQ(volleyFrames, (std::vector<int>{0, 5, 10}));
  // Three streams fire, but a playing shot sound is never restarted.
  EXPECT_EQ(CountCalls("StartSound", player->shotSound), 1);
  EXPECT_EQ(CountCalls("HaltSound", player->shotSound), 0);
}

TEST_F(ShipTest, ZOffTheBeatFiresNothing) {
  player->frameCount = 3;
  HoldKeys({KeyZ});
  UpdatePlayer();
  UpdatePlayer();
  EXPECT_EQ(ActiveShots(0) + ActiveShots(1) + ActiveShots(2), 0);
  UpdatePlayer();  // frameCount 5
  EXPECT_EQ(ActiveShots(0) + ActiveShots(1) + ActiveShots(2), 3);
}

TEST_F(ShipTest, VolleyIsFirstDrawnTenPixelsUp) {
  HoldKeys({KeyZ});
  UpdatePlayer();
  platform::ClearCallLog();
  DrawPlayerShots(player);
  const auto draws = CallsOf("DrawImageRotated");
  ASSERT_EQ(draws.size(), 3u);
  // Each row is x, y and image for one stream. With the ship at 300, 400, the side shots sit 9
  // pixels to either side and 13 below the centre one. Before the ten-pixel move the centre shot
  // was at 385, 15 above the ship.
  const int expect[3][3] = {{300, 375, player->imageShotCentre},
                            {291, 388, player->imageShotSide},
                            {309, 388, player->imageShotSide}};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(IntArg(draws[s], "x"), expect[s][0]) << s;
    EXPECT_EQ(IntArg(draws[s], "y"), expect[s][1]) << s;
    EXPECT_EQ(IntArg(draws[s], "handle"), expect[s][2]) << s;
    EXPECT_EQ(DoubleArg(draws[s], "scale"), 1.0);
    EXPECT_EQ(DoubleArg(draws[s], "angle"), 0.0);
    EXPECT_EQ(IntArg(draws[s], "transparent"), 1);
    EXPECT_EQ(IntArg(draws[s], "mirror"), 0);
  }
}

TEST_F(ShipTest, FullStreamSkipsTheVolleyWhileOthersFire) {
  // All 15 records of stream 1 are taken, so it has no slot for a new shot. At y 300 they are far
  // from the top edge, where moving would free them.
  for (PlayerShot& s : playerShots[1]) {
    s.active = 1;
    s.y = 300;
  }
  HoldKeys({KeyZ});
  UpdatePlayer();
  EXPECT_EQ(ActiveShots(0), 1);
  EXPECT_EQ(ActiveShots(1), 15);
  EXPECT_EQ(ActiveShots(2), 1);
}

TEST_F(ShipTest, ShotAtExactlyMinusTwentyStays) {
  PlayerShot& shot = playerShots[1][4];
  shot.active = 1;
  shot.x = 200.5;
  // A shot is freed only once y is less than -20, so the first move, to -20, keeps it and the
  // second, to -30, frees it. Stream 1 also drifts one pixel left with each move.
  shot.y = -10;
  UpdatePlayerShots(player);
  EXPECT_EQ(shot.active, 1);
  EXPECT_EQ(shot.y, -20);
  EXPECT_EQ(shot.x, 199.5);
  UpdatePlayerShots(player);
  EXPECT_EQ(shot.active, 0);
  EXPECT_EQ(shot.y, -30);  // a freed record keeps its last place
}

struct MoveCase {
  const char* name;
  int keys[2];  // 0: no key
  double x, y;
  double expectX, expectY;
};

// A 33x33 ship: integer halves 16, so x stays in 156..484 and y in 27..454.
TEST_F(ShipTest, MovementClampsAndCancels) {
  // A step is 2 pixels on each axis, also on diagonals. Left is applied and clamped before right:
  // from 157, left gives 155, clamped to 156, then right gives 158. Clamping once at the end would
  // give 157 instead.
  const MoveCase cases[] = {
      {"left at edge", {KeyLeft, 0}, 157, 200, 156, 200},
      {"left free", {KeyLeft, 0}, 159, 200, 157, 200},
      {"right at edge", {KeyRight, 0}, 483, 200, 484, 200},
      {"up at edge", {KeyUp, 0}, 300, 28, 300, 27},
      {"down at edge", {KeyDown, 0}, 300, 453, 300, 454},
      {"left and right cancel", {KeyLeft, KeyRight}, 300.5, 200, 300.5, 200},
      {"up and down cancel", {KeyUp, KeyDown}, 300, 200.25, 300, 200.25},
      {"clamp between opposite keys", {KeyLeft, KeyRight}, 157, 200, 158, 200},
      {"diagonal", {KeyRight, KeyDown}, 300, 200, 302, 202},
      {"fraction clamped to whole", {KeyLeft, 0}, 156.5, 200, 156, 200},
  };
  for (const MoveCase& c : cases) {
    player->width = 33;
    player->height = 33;
    player->x = c.x;
    player->y = c.y;
    // Releases the keys of the previous case; the loop then presses this case's keys one by one,
    // leaving out the 0 that stands for no key.
    HoldKeys({});
    for (int k : c.keys)
      if (k != 0) keySnapshot[k] = 1;
    UpdatePlayer();
    EXPECT_EQ(player->x, c.expectX) << c.name;
    EXPECT_EQ(player->y, c.expectY) << c.name;
  }
}

TEST_F(ShipTest, BombKeyNeedsStockAndNoBombRunning) {
  HoldKeys({KeyX});
  bombs = 0;
  UpdatePlayer();
  EXPECT_EQ(bombTimer, 0);
  bombs = 2;
  bombTimer = 12;
  // The held key must not restart a running bomb, and UpdatePlayer does not count it down either:
  // the timer stays at 12.
  UpdatePlayer();
  EXPECT_EQ(bombTimer, 12);
  bombTimer = 0;
  UpdatePlayer();
  EXPECT_EQ(bombTimer, 60);
  EXPECT_EQ(bombs, 2);  // taken only when the bomb goes off
}

// A body on the ship for good: the hit state shields it for 70 frames, and it
// is hit again on the 71st.
TEST_F(ShipTest, HitStateLastsSeventyFrames) {
  PlaceEnemy(0, {.x = 300, .y = 400, .radius = 10, .hp = 1000});
  RunShipSteps();
  EXPECT_EQ(lives, 5);
  EXPECT_EQ(player->hit, 1);
  for (int i = 1; i <= 70; ++i) {
    RunShipSteps();
    ASSERT_EQ(lives, 5) << i;
    ASSERT_EQ(player->hitTimer, i);
  }
  // The hit state runs out before the body is tested in this same frame, so the enemy hits at once
  // and the new state starts from 0.
  RunShipSteps();
  EXPECT_EQ(lives, 4);
  EXPECT_EQ(player->hit, 1);
  EXPECT_EQ(player->hitTimer, 0);
}

TEST_F(ShipTest, PausedFramesDoNotCountTheHitState) {
  player->hit = 1;
  player->hitTimer = 70;
  paused = 1;
  // At 70 the next unpaused frame ends the hit state, so a pause that still counted would show
  // here.
  RunShipSteps();
  EXPECT_EQ(player->hit, 1);
  EXPECT_EQ(player->frameCount, 0);
  paused = 0;
  RunShipSteps();
  EXPECT_EQ(player->hit, 0);
}

TEST_F(ShipTest, DeathFlagOnceLivesRunOut) {
  const struct {
    int lives;
    int dead;
  } cases[] = {{1, 0}, {0, 1}, {-2, 1}};
  for (const auto& c : cases) {
    // Cleared each time so that a flag left over from the case before cannot pass for a new one.
    // Lives below zero are tried because several hits can land in one frame.
    player->dead = 0;
    lives = c.lives;
    UpdatePlayer();
    EXPECT_EQ(player->dead, c.dead) << c.lives;
  }
}

}  // namespace
