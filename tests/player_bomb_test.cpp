// The bomb from the frame X is taken, its thunder, and bombs in a row.
#include <map>
#include <string>

#include "support/ship_fixture.h"

namespace {

// The thunder image by timer value, as the art is laid out.
int ThunderImageFor(int t) {
  static const struct {
    int from, to, image;
  } ranges[] = {{35, 39, 0}, {30, 34, 6}, {25, 29, 5}, {20, 24, 4},
                {15, 19, 3}, {10, 14, 2}, {5, 9, 1},   {1, 4, 0}};
  for (const auto& r : ranges)
    if (t >= r.from && t <= r.to) return thunderImages[r.image];
  return -1;
}

struct FrameSeen {
  int bombSounds = 0;
  int bombs = 0;
  bool cancelled = false;
  int damage = 0;
  int thunder = -1;  // image handle drawn, -1 none
  int thunderT = 0;
  int ticks = 0;
};

// Frame F takes X; frames F+1 to F+60 run the bomb, then the drawing, as the
// play frame orders them. A fresh bullet each frame shows when cancelling runs.
TEST_F(ShipTest, OneBombFrameByFrame) {
  Enemy& e = PlaceEnemy(0, {.x = 250, .y = 100, .radius = 10, .hp = 500, .type = 5});
  HoldKeys({KeyX});
  UpdatePlayer();
  ASSERT_EQ(bombTimer, 60);
  HoldKeys({});

  std::map<int, FrameSeen> seen;  // by frames after F
  for (int n = 1; n <= 62; ++n) {
    Bullet& fresh = PlaceBullet(1, 0, n, 250, 300);
    const int hpBefore = e.hp;
    platform::ClearCallLog();
    if (bombTimer > 0) UpdateBomb();
    DrawPlayer();
    FrameSeen f;
    f.bombSounds = CountCalls("StartSound", soundBomb);
    f.bombs = bombs;
    f.cancelled = fresh.cancelled == 1;
    f.damage = hpBefore - e.hp;
    for (const auto& c : CallsOf("DrawImageAt")) {
      f.thunder = IntArg(c, "handle");
      EXPECT_EQ(IntArg(c, "x"), 140);
      EXPECT_EQ(IntArg(c, "y"), 0);
      EXPECT_EQ(IntArg(c, "transparent"), 0);
    }
    f.thunderT = bombTimer;
    f.ticks = CountCalls("StartSound", soundThunderTick);
    seen[n] = f;
  }

  int cancelFrames = 0, damageFrames = 0, thunderFrames = 0, ticks = 0;
  for (auto& [n, f] : seen) {
    SCOPED_TRACE("F+" + std::to_string(n));
    EXPECT_EQ(f.bombSounds, n == 2 ? 1 : 0);
    EXPECT_EQ(f.bombs, n >= 2 ? 2 : 3);
    EXPECT_EQ(f.cancelled, n >= 2 && n <= 60);
    EXPECT_EQ(f.damage, n >= 22 && n <= 60 ? 1 : 0);
    if (n >= 21 && n <= 59) {
      EXPECT_EQ(f.thunderT, 60 - n);
      EXPECT_EQ(f.thunder, ThunderImageFor(60 - n));
      EXPECT_EQ(f.ticks, (60 - n) % 5 == 0 ? 1 : 0);
    } else {
      EXPECT_EQ(f.thunder, -1);
      EXPECT_EQ(f.ticks, 0);
    }
    cancelFrames += f.cancelled;
    damageFrames += f.damage;
    thunderFrames += f.thunder != -1;
    ticks += f.ticks;
  }
  EXPECT_EQ(cancelFrames, 59);
  EXPECT_EQ(damageFrames, 39);
  EXPECT_EQ(thunderFrames, 39);
  EXPECT_EQ(ticks, 7);
  EXPECT_EQ(e.hp, 461);
  EXPECT_EQ(bombTimer, 0);
}

TEST_F(ShipTest, ThunderIsDrawnAdditively) {
  bombTimer = 20;
  DrawBombThunder();
  std::vector<std::string> ops;
  for (const auto& c : platform::CallLog()) ops.push_back(c.op);
  EXPECT_EQ(
      ops, (std::vector<std::string>{"SetBlendMode", "DrawImageAt", "SetBlendMode", "StartSound"}));
  const auto blends = CallsOf("SetBlendMode");
  ASSERT_EQ(blends.size(), 2u);
  EXPECT_EQ(IntArg(blends[0], "mode"), 2);
  EXPECT_EQ(IntArg(blends[0], "value"), 255);
  EXPECT_EQ(IntArg(blends[1], "mode"), 0);
  EXPECT_EQ(IntArg(blends[1], "value"), 0);
  EXPECT_EQ(CountCalls("HaltSound", soundThunderTick), 0);
}

// Every record's groups are cancelled, alive or not; every live enemy, dying
// or not, is worn down, and each one downed or still exploding restarts the
// small-kill sound.
TEST_F(ShipTest, BombReachesEveryRecord) {
  Bullet& orphan = PlaceBullet(60, 3, 100, 300, 200);  // record 60 not alive
  Enemy& exploding = PlaceEnemy(10, {.x = 200, .y = 100, .radius = 5, .hp = 0, .type = 7});
  exploding.dying = 1;
  Enemy& last = PlaceEnemy(11, {.x = 220, .y = 100, .radius = 5, .hp = 1, .type = 2});
  Enemy& gone = enemies[12];
  gone.hp = 3;
  StartSound(soundSmallKill, 1, 1);
  platform::ClearCallLog();
  bombTimer = 39;
  UpdateBomb();
  EXPECT_EQ(orphan.cancelled, 1);
  EXPECT_EQ(exploding.hp, -1);
  EXPECT_EQ(exploding.hitFlash, 1);
  EXPECT_EQ(last.hp, 0);
  EXPECT_EQ(last.dying, 1);
  EXPECT_EQ(last.hitFlash, 1);
  EXPECT_EQ(gone.hp, 3);
  EXPECT_EQ(gone.hitFlash, 0);
  EXPECT_EQ(CountCalls("StartSound", soundSmallKill), 2);
  EXPECT_EQ(CountCalls("HaltSound", soundSmallKill), 2);
  EXPECT_EQ(CountCalls("StartSound", soundBigKill), 0);
}

// X is taken before the death flag: the armed bomb never runs.
TEST_F(ShipTest, BombTakenOnTheDeathFrameNeverGoesOff) {
  lives = 0;
  HoldKeys({KeyX});
  UpdatePlayer();
  EXPECT_EQ(bombTimer, 60);
  EXPECT_EQ(player->dead, 1);
  for (int i = 0; i < 30; ++i) RunShipSteps();
  EXPECT_EQ(bombTimer, 60);
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(CountCalls("StartSound", soundBomb), 0);
  EXPECT_EQ(CountCalls("DrawImageAt", thunderImages[0]), 0);
}

TEST_F(ShipTest, PausedBombFreezesTheThunderAndRepeatsTheTick) {
  const struct {
    int t;
    int ticks;
  } cases[] = {{30, 3}, {32, 0}};
  paused = 1;
  for (const auto& c : cases) {
    bombTimer = c.t;
    platform::ClearCallLog();
    for (int i = 0; i < 3; ++i) RunShipSteps();
    EXPECT_EQ(bombTimer, c.t);
    const auto draws = CallsOf("DrawImageAt");
    ASSERT_EQ(draws.size(), 3u) << c.t;
    for (const auto& d : draws) EXPECT_EQ(IntArg(d, "handle"), thunderImages[6]) << c.t;
    EXPECT_EQ(CountCalls("StartSound", soundThunderTick), c.ticks) << c.t;
  }
}

// With X held, each bomb starts in the frame the last one ends, before the
// tests of the ship, so a body sitting on the ship never reaches it.
TEST_F(ShipTest, ChainedBombsLeaveNoHittableFrame) {
  PlaceEnemy(0, {.x = 300, .y = 400, .radius = 10, .hp = 100000, .type = 5});
  HoldKeys({KeyX});
  for (int frame = 1; frame <= 180; ++frame) {
    RunShipSteps();
    ASSERT_EQ(lives, 6) << frame;
  }
  EXPECT_EQ(bombs, 0);
  EXPECT_EQ(CountCalls("StartSound", soundBomb), 3);
  RunShipSteps();
  EXPECT_EQ(lives, 5);
}

}  // namespace
