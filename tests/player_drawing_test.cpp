// The ship as drawn, its death sequence with the game-over switch, the gauges.
#include <map>
#include <string>

#include "support/ship_fixture.h"

namespace {

TEST_F(ShipTest, ShipShotsAndThunderWhileAlive) {
  // The fractions sit close to the next whole number, so the test tells truncation from rounding:
  // 300.9 has to be drawn at 300 and 400.6 at 400.
  player->x = 300.9;
  player->y = 400.6;
  playerShots[0][3] = {250, 100, 1};
  bombTimer = 10;
  DrawPlayer();
  const auto ship = CallsOf("DrawImageRotated");
  // The calls come back in the order they were made, so entry 0 is the ship and entry 1 its shot,
  // drawn over it.
  ASSERT_EQ(ship.size(), 2u);
  EXPECT_EQ(IntArg(ship[0], "handle"), player->imageNormal);
  EXPECT_EQ(IntArg(ship[0], "x"), 300);
  EXPECT_EQ(IntArg(ship[0], "y"), 400);
  EXPECT_EQ(IntArg(ship[1], "handle"), player->imageShotCentre);
  EXPECT_EQ(CountCalls("DrawImageAt", thunderImages[2]), 1);

  player->hit = 1;
  bombTimer = 0;
  // The log still holds the calls of the first DrawPlayer. Without this clear the counts below
  // would add both draws together.
  platform::ClearCallLog();
  DrawPlayer();
  const auto hitShip = CallsOf("DrawImageRotated");
  ASSERT_EQ(hitShip.size(), 2u);  // the ship, then its shot
  EXPECT_EQ(IntArg(hitShip[0], "handle"), player->imageHit);
  EXPECT_TRUE(CallsOf("DrawImageAt").empty());
}

TEST_F(ShipTest, DeathExplosionByDeathTimer) {
  // bigExplosionImages entry for each deathTimer from 0; -1 none.
  const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5,  6,  6,  5,
                          5, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, -1, -1, -1, -1};
  // The death timer still stands at 0 here, so loop step t is also its value before the call. The
  // explosion does not simply grow: it reaches picture 6 at t = 12, shrinks back to 4 at t = 16,
  // then grows to 8 at t = 24 and is gone from t = 26.
  player->dead = 1;
  player->x = 250.7;
  player->y = 333.2;
  // An active shot and a running bomb are set up on purpose. The single rotated draw and the
  // missing DrawImageAt calls below show that a dead ship hides both.
  playerShots[0][0] = {250, 100, 1};
  bombTimer = 20;
  for (int t = 0; t < 30; ++t) {
    platform::ClearCallLog();
    DrawPlayer();
    EXPECT_EQ(player->deathTimer, t + 1);
    const auto draws = CallsOf("DrawImageRotated");
    EXPECT_TRUE(CallsOf("DrawImageAt").empty()) << t;  // no thunder
    if (expected[t] < 0) {
      EXPECT_TRUE(draws.empty()) << t;
      continue;
    }
    ASSERT_EQ(draws.size(), 1u) << t;
    EXPECT_EQ(IntArg(draws[0], "handle"), bigExplosionImages[expected[t]]) << t;
    EXPECT_EQ(IntArg(draws[0], "x"), 250);
    EXPECT_EQ(IntArg(draws[0], "y"), 333);
    EXPECT_EQ(IntArg(draws[0], "transparent"), 1);
  }
}

TEST_F(ShipTest, GameOverWipeOnTheFrameDeathTimerPasses200) {
  // A record already in its explosion. The wipe has to clear its alive flag but leave dying at 1,
  // which is checked at the end.
  Enemy& exploding = PlaceEnemy(4, {.x = 200, .y = 200, .radius = 5, .hp = 0, .type = 7});
  exploding.dying = 1;
  PlaceEnemy(90, {.x = 300, .y = 100, .radius = 5, .hp = 10});
  Bullet& b = PlaceBullet(50, 69, 399, 300, 300);  // record 50 not alive
  playerShots[1][1] = {250, 100, 1};
  player->dead = 1;
  // The first call takes the timer from 200 to 201 and must change nothing yet. The second starts
  // at 201, which is past 200, and that one switches the scene and leaves 202.
  player->deathTimer = 200;
  DrawPlayer();
  EXPECT_EQ(scene, ScenePlay);
  EXPECT_EQ(enemies[90].alive, 1);
  EXPECT_TRUE(CallsOf("StartMusicFile").empty());

  platform::ClearCallLog();
  DrawPlayer();
  EXPECT_EQ(player->deathTimer, 202);
  EXPECT_EQ(scene, SceneGameOver);
  // The wipe goes by record and not by alive flag: record 50 was not alive, yet its group and
  // bullet must be cleared as well. The ship's own shots are left as they were.
  for (const Enemy& e : enemies) {
    EXPECT_EQ(e.alive, 0);
    for (const ShotGroup& g : e.groups) EXPECT_EQ(g.inUse, 0);
  }
  EXPECT_EQ(b.active, 0);
  EXPECT_EQ(exploding.dying, 1);
  EXPECT_EQ(playerShots[1][1].active, 1);
  // Both kinds of call go into one list to keep their order. A halt after the start would silence
  // the game-over music.
  std::vector<std::string> music;
  for (const auto& c : platform::CallLog()) {
    const std::string op = c.op;
    if (op == "HaltMusic" || op == "StartMusicFile") music.push_back(op);
  }
  EXPECT_EQ(music, (std::vector<std::string>{"HaltMusic", "StartMusicFile"}));
  const auto start = CallsOf("StartMusicFile");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(TextArg(start[0], "file"), "sotetsu.mid");
  EXPECT_EQ(IntArg(start[0], "mode"), 3);
  EXPECT_TRUE(CallsOf("SetDrawTint").empty());  // no warning was running
}

// A boss warning running when the game is lost ends with it, so the game-over
// music is not halted and the next game's first stage starts clean.
TEST_F(ShipTest, GameOverEndsARunningBossWarning) {
  warningOn = 1;
  warningTimer = 120;
  player->dead = 1;
  player->deathTimer = 201;
  DrawPlayer();
  EXPECT_EQ(scene, SceneGameOver);
  EXPECT_EQ(warningOn, 0);
  EXPECT_EQ(warningTimer, 0);
  // Ending the warning puts the draw tint back to full white, once. In the test above no warning
  // ran, so no tint call was expected.
  const auto tint = CallsOf("SetDrawTint");
  ASSERT_EQ(tint.size(), 1u);
  EXPECT_EQ(IntArg(tint[0], "r"), 255);
  EXPECT_EQ(IntArg(tint[0], "g"), 255);
  EXPECT_EQ(IntArg(tint[0], "b"), 255);
  EXPECT_EQ(CallsOf("StartMusicFile").size(), 1u);
}

// The image on top at each cell of the gauge after DrawHud, by x.
std::map<int, int> TopImagesAt(int y) {
  // Draws are logged in call order, so a later one at the same x replaces the earlier. An empty
  // cell with a red one painted over it counts as red.
  std::map<int, int> top;
  for (const auto& c : CallsOf("DrawImageAt"))
    if (IntArg(c, "y") == y) top[IntArg(c, "x")] = IntArg(c, "handle");
  return top;
}

TEST_F(ShipTest, LifeGauge) {
  const int R = player->imageCellRed, Y = player->imageCellYellow, G = player->imageCellGreen,
            E = player->imageCellEmpty;
  // The colour belongs to the cell's place, two each of red, yellow and green from the left, and
  // lives says how many are filled. Three lives therefore give red, red, yellow and three empty
  // cells. Values below 0 look like 0 and values above 6 look like 6.
  const struct {
    int lives;
    int cells[6];
  } cases[] = {
      {6, {R, R, Y, Y, G, G}},  {3, {R, R, Y, E, E, E}},
      {1, {R, E, E, E, E, E}},  {0, {E, E, E, E, E, E}},
      {-2, {E, E, E, E, E, E}}, {9, {R, R, Y, Y, G, G}},  // a test aid may raise lives past six
  };
  for (const auto& c : cases) {
    lives = c.lives;
    platform::ClearCallLog();
    DrawHud();
    const auto top = TopImagesAt(400);
    // Exactly six x positions, so 9 lives must not paint a seventh cell at x 630.
    ASSERT_EQ(top.size(), 6u) << c.lives;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(top.at(510 + 20 * k), c.cells[k]) << c.lives << " " << k;
    for (const auto& d : CallsOf("DrawImageAt")) {
      if (IntArg(d, "y") == 400) {
        EXPECT_EQ(IntArg(d, "transparent"), 0);
      }
    }
    // The logo has to be the first picture DrawHud draws with DrawImageAt.
    const auto draws = CallsOf("DrawImageAt");
    ASSERT_FALSE(draws.empty()) << c.lives;
    const auto& logo = draws.front();
    EXPECT_EQ(IntArg(logo, "handle"), player->imageHpLogo);
    EXPECT_EQ(IntArg(logo, "x"), 505);
    EXPECT_EQ(IntArg(logo, "y"), 350);
    EXPECT_EQ(IntArg(logo, "transparent"), 1);
  }
}

TEST_F(ShipTest, BombStock) {
  const int I = imageBombIcon, S = imageBombSlot;
  const struct {
    int bombs;
    int cells[3];
  } cases[] = {{0, {S, S, S}}, {2, {I, I, S}}, {3, {I, I, I}}};
  for (const auto& c : cases) {
    bombs = c.bombs;
    platform::ClearCallLog();
    DrawHud();
    const auto top = TopImagesAt(240);
    ASSERT_EQ(top.size(), 3u);
    // The slots stand at x 510, 540 and 570 and fill from the left.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(top.at(510 + 30 * j), c.cells[j]) << c.bombs;
    for (const auto& d : CallsOf("DrawImageAt")) {
      if (IntArg(d, "y") == 240) {
        EXPECT_EQ(IntArg(d, "transparent"), 1);
      }
    }
    EXPECT_EQ(CountCalls("DrawImageAt", imageBombLogo), 1);
  }
}

}  // namespace
