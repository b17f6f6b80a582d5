// The play frame: the order of its steps, their gating by pause and death,
// the frame art, the stage banner, the stage timer and the pause key.
#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "support/enemy_table.h"
#include "support/shell_fixture.h"

namespace {

class PlayFrameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene = ScenePlay;
    stage = 1;
    stageTimer = 1000;
  }
};

// A small world in which each gated step leaves a trace of its own:
// - UpdateBomb counts bombTimer down;
// - UpdatePlayer counts the ship's frameCount;
// - MoveEnemies moves enemy 0 (script 1: y + 1.5);
// - StepStage counts warningTimer while the warning is on;
// - AgeShotGroups ages a group of enemy 1, which is gone;
// - HitEnemiesWithShots spends a shot lying on enemy 0;
// - the two tests against the ship take a life for enemy 2's body on it.
struct World {
  int paused = 0;
  int dead = 0;
  int lives = 6;
  int hit = 0;
  int hitTimer = 0;
  int bombTimer = 0;
};

// A live small enemy of type 0 with its images, leaving its groups alone.
Enemy& PlaceSmallEnemy(int index, double x, double y, int movePattern, int radius) {
  Enemy& e = PlaceEnemy(index,
                        {.x = x, .y = y, .radius = radius, .hp = 100, .width = 8, .height = 8});
  e.explodeTimer = 0;
  e.movePattern = movePattern;
  e.age = 1;
  e.imageNormal = enemyImages[0][0];
  e.imageHit = enemyImages[0][1];
  return e;
}

void Build(const World& w) {
  ::paused = w.paused;
  ::lives = w.lives;
  ::bombTimer = w.bombTimer;
  ::bombs = 3;
  stage = 0;  // no timeline, so nothing spawns behind the test's back
  stageTimer = 1000;
  warningOn = 1;
  warningTimer = 100;
  bossDefeated = 0;

  player->x = 300.0;
  player->y = 400.0;
  player->dead = std::uint8_t(w.dead);
  player->deathTimer = 30;
  player->hit = std::uint8_t(w.hit);
  player->hitTimer = w.hitTimer;
  player->frameCount = 1;  // no volley: fires only on multiples of 5
  for (auto& stream : playerShots)
    for (PlayerShot& s : stream) s.active = 0;

  for (Enemy& e : enemies) {
    e.alive = 0;
    e.dying = 0;
    for (ShotGroup& g : e.groups) g.inUse = 0;
  }
  PlaceSmallEnemy(0, 300.0, 100.0, 1, 0);
  playerShots[0][0] = {300.0, 110.0, 1};

  RequestGroup(1, 0, 0, 0).age = 10;  // pattern 0 runs nothing
  PlaceBullet(1, 0, 0, 200.0, 200.0);

  PlaceSmallEnemy(2, 300.0, 400.0, 0, 10);
}

struct Traces {
  bool bomb, input, enemiesMoved, stageStepped, groupsAged, shotsTested, shipTested;
};

Traces Observe(const World& w) {
  return {::bombTimer == w.bombTimer - 1,
          player->frameCount == 2,
          enemies[0].y != 100.0,
          warningTimer == 101,
          enemies[1].groups[0].age == 11,
          playerShots[0][0].active == 0,
          ::lives < w.lives};
}

// Which traces each step leaves when called on its own; steps still
// placeholders leave none and are not judged.
Traces Calibrate() {
  const World w{.bombTimer = 50};
  Traces t{};
  Build(w);
  UpdateBomb();
  t.bomb = Observe(w).bomb;
  Build(w);
  UpdatePlayer();
  t.input = Observe(w).input;
  Build(w);
  MoveEnemies();
  t.enemiesMoved = Observe(w).enemiesMoved;
  Build(w);
  StepStage();
  t.stageStepped = Observe(w).stageStepped;
  Build(w);
  AgeShotGroups();
  t.groupsAged = Observe(w).groupsAged;
  Build(w);
  HitEnemiesWithShots();
  t.shotsTested = Observe(w).shotsTested;
  Build(w);
  HitPlayerWithEnemies();
  t.shipTested = Observe(w).shipTested;
  return t;
}

struct GateCase {
  const char* name;
  World world;
  Traces expected;
};

}  // namespace

TEST_F(PlayFrameTest, StepsRunOnlyWhenTheirGatesAllow) {
  const Traces live = Calibrate();
  if (!(live.bomb || live.input || live.enemiesMoved || live.stageStepped || live.groupsAged ||
        live.shotsTested || live.shipTested))
    GTEST_SKIP() << "no gated step has landed yet";

  //                                   bomb  input move  step  age   shots ship
  const GateCase cases[] = {
      {"running", {}, {false, true, true, true, true, true, true}},
      {"paused", {.paused = 1}, {false, false, false, false, false, false, true}},
      {"dead", {.dead = 1}, {false, false, true, true, true, false, false}},
      {"bomb under way", {.bombTimer = 50}, {true, true, true, true, true, true, false}},
      {"paused in a bomb",
       {.paused = 1, .bombTimer = 50},
       {false, false, false, false, false, false, false}},
      {"dead in a bomb",
       {.dead = 1, .bombTimer = 50},
       {false, false, true, true, true, false, false}},
      {"hit", {.hit = 1}, {false, true, true, true, true, true, false}},
      {"paused while hit",
       {.paused = 1, .hit = 1},
       {false, false, false, false, false, false, false}},
      // The hit flag and the bomb timer are read again before the ship's tests.
      {"hit ending this frame",
       {.hit = 1, .hitTimer = 70},
       {false, true, true, true, true, true, true}},
      {"bomb ending this frame", {.bombTimer = 1}, {true, true, true, true, true, true, true}},
      {"paused on a bomb's last frame",
       {.paused = 1, .bombTimer = 1},
       {false, false, false, false, false, false, false}},
      // Dead is read once: the frame that sets it still runs as for a live ship.
      {"last life gone", {.lives = 0}, {false, true, true, true, true, true, true}},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.world);
    RunPass(RunPlayFrame);
    const Traces seen = Observe(c.world);
    if (live.bomb) {
      EXPECT_EQ(seen.bomb, c.expected.bomb) << "UpdateBomb";
    }
    if (live.input) {
      EXPECT_EQ(seen.input, c.expected.input) << "UpdatePlayer";
    }
    if (live.enemiesMoved) {
      EXPECT_EQ(seen.enemiesMoved, c.expected.enemiesMoved) << "MoveEnemies";
    }
    if (live.stageStepped) {
      EXPECT_EQ(seen.stageStepped, c.expected.stageStepped) << "StepStage";
    }
    if (live.groupsAged) {
      EXPECT_EQ(seen.groupsAged, c.expected.groupsAged) << "AgeShotGroups";
    }
    if (live.shotsTested) {
      EXPECT_EQ(seen.shotsTested, c.expected.shotsTested) << "HitEnemiesWithShots";
    }
    if (live.shipTested) {
      EXPECT_EQ(seen.shipTested, c.expected.shipTested) << "ship tests";
    }
    EXPECT_EQ(stageTimer, c.world.paused ? 1000 : 1001);
    EXPECT_EQ(::paused, c.world.paused);
  }
}

// Drawing goes background, backdrop, ship, clear image (stage step), enemies,
// bullets, frame art, gauges, banner, pause menu; steps not yet landed draw
// nothing and drop out of the comparison.
TEST_F(PlayFrameTest, DrawsInTheFixedOrder) {
  stage = 1;
  stageTimer = 40;
  bombTimer = 30;
  bossDefeated = 1;
  bossDefeatedTimer = 10;
  PlaceSmallEnemy(0, 300.0, 100.0, 0, 0).type = 3;
  enemies[0].imageNormal = enemyImages[3][0];
  enemies[0].imageHit = enemyImages[3][1];
  ShotGroup& g = RequestGroup(1, 0, 0, 13);
  PlaceBullet(g, 0, 200.0, 200.0);
  RunPass(RunPlayFrame, {KeyEscape});

  // The bomb turns the bullet into a burst.
  auto IsBurstFile = [](const std::string& file) {
    for (const auto& family : burstImages)
      for (int h : family)
        if (platform::ImageFile(h) == file) return true;
    return false;
  };
  auto category = [&IsBurstFile](const platform::CallRecord& c) -> int {
    const std::string op = c.op, file = TextArg(c, "file");
    if (op == "DrawImageRegion") return file == "img/kumo.jpg" ? 0 : 1;
    if (file == "img/player/player0.png" || file == "img/player/player1.png") return 2;
    if (file == "img/clear.png") return 3;
    if (file.rfind("img/enemy/enemy3_", 0) == 0) return 4;
    if (file == "img/enemy/enemyShot13_0.png" || IsBurstFile(file)) return 5;
    if (file == "img/block.png" || file == "img/blockUpper.png") return 6;
    if (file == "img/player/hpLogo.png") return 7;
    if (file == "img/stage1.png") return 8;
    if (file == "img/black.png") return 9;
    return -1;
  };
  std::vector<int> order;
  for (const auto& c : platform::CallLog()) {
    if (c.pass != 1) continue;
    const int k = category(c);
    if (k >= 0 && (order.empty() || order.back() != k)) order.push_back(k);
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << ::testing::PrintToString(order);
  for (int mine : {0, 1, 6, 8, 9})
    EXPECT_NE(std::find(order.begin(), order.end(), mine), order.end()) << mine;
}

TEST_F(PlayFrameTest, FrameArtFramesTheFieldWithTheStageLogo) {
  const std::vector<Draw> art = {
      {"img/block.png", 0, 0, 0, 0, 0},         {"img/title2.png", 0, 0, 1, 0, 0},
      {"img/blockUpper.png", 140, -1, 0, 0, 0}, {"img/blockUnder.png", 140, 471, 0, 0, 0},
      {"img/block.png", 500, 0, 0, 0, 0},
  };
  const struct {
    int stage;
    const char* logo;
  } cases[] = {{1, "img/stage1Logo.png"},
               {2, "img/stage2Logo.png"},
               {3, "img/stage3Logo.png"},
               {4, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    stage = c.stage;
    stageTimer = 1000;
    const int pass = platform::CurrentPass() + 1;
    RunPass(RunPlayFrame);
    const std::vector<std::string> files = {
        "img/block.png",      "img/title2.png",     "img/blockUpper.png", "img/blockUnder.png",
        "img/stage1Logo.png", "img/stage2Logo.png", "img/stage3Logo.png"};
    std::vector<Draw> seen;
    for (const Draw& d : DrawsOfPass(pass))
      if (std::find(files.begin(), files.end(), d.file) != files.end()) seen.push_back(d);
    auto expected = art;
    if (c.logo) expected.push_back({c.logo, 510, 60, 1, 0, 0});
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(PlayFrameTest, StageBannerFollowsTheStageTimer) {
  const struct {
    int t;
    bool drawn;
    int y;
  } cases[] = {{0, true, 480},   {1, true, 470},    {29, true, 190},  {30, true, 180},
               {99, true, 180},  {100, true, 180},  {101, true, 190}, {109, true, 270},
               {110, true, 290}, {149, true, -100}, {150, false, 0},  {400, false, 0}};
  stage = 2;
  for (const auto& c : cases) {
    stageTimer = c.t;
    const int pass = platform::CurrentPass() + 1;
    RunPass(RunPlayFrame);
    std::vector<Draw> banners;
    for (const Draw& d : DrawsOfPass(pass))
      if (d.file.rfind("img/stage", 0) == 0 && d.file.find("Logo") == std::string::npos)
        banners.push_back(d);
    std::vector<Draw> expected;
    if (c.drawn) expected.push_back({"img/stage2.png", 260, c.y, 1, 0, 0});
    EXPECT_EQ(banners, expected) << "t " << c.t;
    EXPECT_EQ(stageTimer, c.t + 1);
  }
}

TEST_F(PlayFrameTest, EscapePausesAfterTheFrameHasRunAndRepausesWhileHeld) {
  const struct {
    std::vector<int> keys;
    int stageTimer, paused;
    bool menuDrawn;
  } frames[] = {
      {{}, 1001, 0, false},
      {{KeyEscape}, 1002, 1, true},            // counted, then paused, menu up
      {{}, 1002, 1, true},                     // frozen
      {{KeyEscape, KeyEnter}, 1002, 0, true},  // resumed in the menu...
      {{KeyEscape}, 1003, 1, true},            // ...for one frame only
      {{KeyEnter}, 1003, 0, true},             // resumed
      {{}, 1004, 0, false},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i + 1);
    RunPass(RunPlayFrame, frames[i].keys);
    EXPECT_EQ(stageTimer, frames[i].stageTimer);
    EXPECT_EQ(paused, frames[i].paused);
    const auto draws = DrawsOfPass(int(i) + 1);
    const bool menu = !draws.empty() && draws.back().file == "img/modoru.png";
    EXPECT_EQ(menu, frames[i].menuDrawn);
  }
}

// The pass on which the game is lost starts nothing of the lost game: no
// spawn lands in the wiped table, no warning starts, no clear sequence
// switches to its screen over the game-over one.
TEST_F(PlayFrameTest, ThePassThatLosesTheGameStartsNothingNew) {
  struct Case {
    const char* name;
    int stage, stageTimer;
    int bossDefeatedTimer;  // -1: no boss is falling
  };
  const Case cases[] = {
      {"stage 1, an ordinary wave", 1, 670, -1},     {"stage 1, the mid-boss", 1, 1400, -1},
      {"stage 1, the warning", 1, 4000, -1},         {"stage 1, the boss", 1, 4200, -1},
      {"stage 2, an ordinary wave", 2, 70, -1},      {"stage 2, the mid-boss", 2, 1500, -1},
      {"stage 2, the warning", 2, 3900, -1},         {"stage 2, the boss", 2, 4100, -1},
      {"stage 3, an ordinary wave", 3, 70, -1},      {"stage 3, the mid-boss", 3, 1300, -1},
      {"stage 3, the warning", 3, 3800, -1},         {"stage 3, the boss", 3, 4000, -1},
      {"stage 1, the clear's switch", 1, 4500, 200}, {"stage 3, the clear's switch", 3, 4500, 200},
      {"stage 1, a quiet frame", 1, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Enemy& e : enemies) {
      e.alive = 0;
      e.dying = 0;
      for (ShotGroup& g : e.groups) g.inUse = 0;
    }
    stage = c.stage;
    stageTimer = c.stageTimer;
    ::paused = 0;
    warningOn = 0;
    warningTimer = 0;
    bossDefeated = c.bossDefeatedTimer >= 0 ? 1 : 0;
    bossDefeatedTimer = c.bossDefeatedTimer >= 0 ? c.bossDefeatedTimer : 0;
    scene = ScenePlay;
    ::lives = 0;
    player->dead = 1;
    player->deathTimer = 201;
    SetDrawTint(255, 255, 255);
    platform::ClearCallLog();

    RunPass(RunPlayFrame);

    EXPECT_EQ(scene, SceneGameOver);
    EXPECT_EQ(stage, c.stage);
    for (int i = 0; i < EnemyCount; ++i) EXPECT_EQ(enemies[i].alive, 0) << "record " << i;
    EXPECT_EQ(warningOn, 0);
    const int start = FirstIndexOf("StartMusicFile", "sotetsu.mid");
    ASSERT_GE(start, 0);
    const auto& log = platform::CallLog();
    for (std::size_t i = std::size_t(start) + 1; i < log.size(); ++i) {
      EXPECT_STRNE(log[i].op, "HaltMusic") << "call " << i;
      EXPECT_STRNE(log[i].op, "StartMusicFile") << "call " << i;
    }
    const platform::DrawState drawn = platform::CurrentDrawState();
    EXPECT_EQ(drawn.tintR, 255);
    EXPECT_EQ(drawn.tintG, 255);
    EXPECT_EQ(drawn.tintB, 255);
  }
}
