// Shots against enemies, bodies and bullets against the ship.
#include "support/ship_fixture.h"

namespace {

// Offsets of the other object from the first one named by each test, and the
// whole-number limit they are measured against.
struct ReachCase {
  double dx, dy;
  int limit;
  bool hit;
};
constexpr ReachCase reachCases[] = {
    {6.9, 0.9, 7, true},    // dx 6, dy 0: d 6
    {7.0, 0.0, 7, false},   // d 7 is not below 7
    {-6.9, 0.0, 7, true},   // truncation toward zero, not down
    {-7.9, 0.0, 7, false},  // -7 still measures 7
    {5.0, 5.0, 7, false},   // sqrt(50) truncates to 7
    {5.0, 5.0, 8, true},   {0.0, -6.99, 7, true},
};

TEST_F(ShipTest, BulletReachIsShipRadiusPlusSix) {
  for (const ReachCase& c : reachCases) {
    // The bullet limit is the ship's radius plus 6, so the radius is worked back from it: limit 7
    // gives radius 1, limit 8 gives 2.
    player->radius = c.limit - 6;
    // Lives are refilled for each case, but the hit flag is not cleared. Later cases still expect
    // a lost life, so HitPlayerWithBullets has to count hits even during the hit state.
    lives = 6;
    Bullet& b = PlaceBullet(3, 0, 0, 300 + c.dx, 400 + c.dy);
    HitPlayerWithBullets();
    EXPECT_EQ(lives, c.hit ? 5 : 6) << c.dx << "," << c.dy << " limit " << c.limit;
    EXPECT_EQ(b.active, c.hit ? 0 : 1);
  }
}

TEST_F(ShipTest, BodyReachIsBothRadii) {
  for (const ReachCase& c : reachCases) {
    player->radius = 1;
    lives = 6;
    PlaceEnemy(0, {.x = 300 + c.dx, .y = 400 + c.dy, .radius = c.limit - 1, .hp = 5});
    HitPlayerWithEnemies();
    EXPECT_EQ(lives, c.hit ? 5 : 6) << c.dx << "," << c.dy << " limit " << c.limit;
  }
}

TEST_F(ShipTest, ShotReachIsTwelveCentreAndSevenAtTheSides) {
  for (int stream = 0; stream < 3; ++stream) {
    for (const ReachCase& c : reachCases) {
      // The reach is the enemy's radius plus 12 for stream 0, or plus 7 for streams 1 and 2. Limit
      // 7 therefore needs radius -5 in the centre and 0 at the sides; the negative value only lets
      // both share one table.
      const int radius = c.limit - (stream == 0 ? 12 : 7);
      Enemy& e = PlaceEnemy(0, {.x = 250, .y = 200, .radius = radius, .hp = 5});
      PlayerShot& shot = playerShots[stream][0];
      shot = {250 + c.dx, 200 + c.dy, 1};
      HitEnemiesWithShots();
      EXPECT_EQ(e.hp, c.hit ? 4 : 5) << stream << ": " << c.dx << "," << c.dy;
      EXPECT_EQ(shot.active, c.hit ? 0 : 1);
    }
    // One call tests the shots of every stream, so a shot left active here could wound the enemy
    // during the next stream's cases.
    playerShots[stream][0].active = 0;
  }
}

TEST_F(ShipTest, TwoBulletsInOneFrameCostTwoLives) {
  Bullet& a = PlaceBullet(0, 0, 0, 300, 400);
  // The offset 2, 1 measures sqrt(5), cut to 2, well inside the reach of 7. The high record, group
  // and bullet numbers check that the scan gets that far.
  Bullet& b = PlaceBullet(99, 69, 399, 302, 401);
  HitPlayerWithBullets();
  EXPECT_EQ(lives, 4);
  EXPECT_EQ(player->hit, 1);
  EXPECT_EQ(a.active, 0);
  EXPECT_EQ(b.active, 0);
  // The second hit restarts the sound the first one started.
  EXPECT_EQ(CountCalls("StartSound", soundPlayerHit), 2);
  EXPECT_EQ(CountCalls("HaltSound", soundPlayerHit), 1);
}

TEST_F(ShipTest, BodyAndBulletAddUpAndLivesGoBelowZero) {
  PlaceEnemy(10, {.x = 301, .y = 399, .radius = 4, .hp = 5});
  PlaceBullet(20, 1, 7, 300, 400);
  HitPlayerWithEnemies();
  HitPlayerWithBullets();
  EXPECT_EQ(lives, 4);

  lives = 1;
  enemies[10].alive = 0;
  // Bullets 0, 1 and 2 pixels off the ship all hit in one pass, which does not stop at zero lives:
  // 1 goes to -2.
  for (int k = 0; k < 3; ++k) PlaceBullet(30, 2, k, 300 + k, 400);
  HitPlayerWithBullets();
  EXPECT_EQ(lives, -2);
  UpdatePlayer();
  EXPECT_EQ(player->dead, 1);
}

TEST_F(ShipTest, BulletsOfGoneEnemiesStillHitButCancelledOnesNever) {
  PlaceBullet(40, 5, 0, 300, 400);  // enemy record 40 is not alive
  HitPlayerWithBullets();
  EXPECT_EQ(lives, 5);

  lives = 6;
  Bullet& cancelled = PlaceBullet(41, 0, 0, 300, 400);
  cancelled.cancelled = 1;
  Bullet& idle = PlaceBullet(42, 0, 0, 300, 400);
  // The bullet itself stays active; its group being out of use is enough to skip it.
  enemies[42].groups[0].inUse = 0;
  HitPlayerWithBullets();
  EXPECT_EQ(lives, 6);
  EXPECT_EQ(cancelled.active, 1);
  EXPECT_EQ(idle.active, 1);
}

TEST_F(ShipTest, ExplodingEnemyHurtsTheShipButLetsShotsThrough) {
  Enemy& e = PlaceEnemy(5, {.x = 300, .y = 400, .radius = 10, .hp = 0});
  e.dying = 1;
  // The shot is 5 pixels away, within the reach of 10 + 12 = 22, so distance is not what lets it
  // through.
  playerShots[0][0] = {300, 395, 1};
  HitEnemiesWithShots();
  EXPECT_EQ(playerShots[0][0].active, 1);
  EXPECT_EQ(e.hp, 0);
  EXPECT_EQ(e.hitFlash, 0);
  HitPlayerWithEnemies();
  EXPECT_EQ(lives, 5);
  EXPECT_EQ(e.alive, 1);
}

TEST_F(ShipTest, OneCentreShotWoundsEveryEnemyItOverlaps) {
  Enemy& a = PlaceEnemy(3, {.x = 250, .y = 200, .radius = 5, .hp = 10});
  Enemy& b = PlaceEnemy(7, {.x = 260, .y = 200, .radius = 5, .hp = 10});
  Enemy& far = PlaceEnemy(8, {.x = 290, .y = 200, .radius = 5, .hp = 10});
  // This is 5 pixels from both near enemies and 35 from the third, against a reach of 5 + 12 = 17.
  // The shot must stay live until every enemy has been tested, or the second would keep its full
  // hp.
  playerShots[0][2] = {255, 200, 1};
  HitEnemiesWithShots();
  EXPECT_EQ(a.hp, 9);
  EXPECT_EQ(b.hp, 9);
  EXPECT_EQ(far.hp, 10);
  EXPECT_EQ(a.hitFlash, 1);
  EXPECT_EQ(b.hitFlash, 1);
  EXPECT_EQ(playerShots[0][2].active, 0);
}

TEST_F(ShipTest, DownedEnemyTakesOnlyTheFirstOfTwoShots) {
  Enemy& e = PlaceEnemy(0, {.x = 250, .y = 200, .radius = 5, .hp = 1, .type = 2});
  playerShots[0][0] = {250, 200, 1};
  // This one is also in reach, but the shot in slot 0 is tested first and leaves the enemy dying,
  // so this shot flies on and the kill sound starts once.
  playerShots[0][1] = {251, 201, 1};
  HitEnemiesWithShots();
  EXPECT_EQ(e.hp, 0);
  EXPECT_EQ(e.dying, 1);
  EXPECT_EQ(playerShots[0][0].active, 0);
  EXPECT_EQ(playerShots[0][1].active, 1);
  EXPECT_EQ(CountCalls("StartSound", soundSmallKill), 1);
}

// Both kill sounds are already playing: only the small one is halted first.
TEST_F(ShipTest, KillSoundByEnemyType) {
  const struct {
    int type;
    bool big;
  } cases[] = {{0, false}, {4, false}, {5, true}, {9, true}};
  for (const auto& c : cases) {
    StartSound(soundSmallKill, 1, 1);
    StartSound(soundBigKill, 1, 1);
    platform::ClearCallLog();
    PlaceEnemy(0, {.x = 250, .y = 200, .radius = 5, .hp = 1, .type = c.type});
    playerShots[1][0] = {250, 200, 1};
    HitEnemiesWithShots();
    EXPECT_EQ(CountCalls("StartSound", soundBigKill), c.big ? 1 : 0) << c.type;
    EXPECT_EQ(CountCalls("HaltSound", soundBigKill), 0) << c.type;
    EXPECT_EQ(CountCalls("StartSound", soundSmallKill), c.big ? 0 : 1) << c.type;
    EXPECT_EQ(CountCalls("HaltSound", soundSmallKill), c.big ? 0 : 1) << c.type;
    for (const auto& s : CallsOf("StartSound")) {
      EXPECT_EQ(IntArg(s, "mode"), 1);
      EXPECT_EQ(IntArg(s, "restart"), 1);
    }
  }
}

}  // namespace
