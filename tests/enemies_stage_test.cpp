// The stage step: free-record search, boss defeat and clear sequence, ageing,
// and the boss warning banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "support/call_log.h"
#include "support/game_test.h"

namespace {

class StageStep : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    scene = ScenePlay;
  }
  static bool Headless() { return platform::IsHeadless(); }
};

TEST_F(StageStep, SpawnGoesIntoTheFirstFreeRecord) {
  enemies[0].alive = 1;             // moving
  enemies[1].groups[69].inUse = 1;  // gone, but its bullets still fly
  enemies[2].dying = 1;             // exploded long ago: free
  enemies[2].type = 4;
  stage = 1;
  stageTimer = 70;
  StepStage();
  EXPECT_EQ(enemies[1].alive, 0);
  EXPECT_EQ(enemies[2].alive, 1);
  EXPECT_EQ(enemies[2].type, 0);
  EXPECT_EQ(enemies[2].dying, 0);
  EXPECT_EQ(enemies[2].movePattern, 3);
  EXPECT_EQ(enemies[2].x, 120.0);
  EXPECT_EQ(enemies[2].age, 1);  // aged in its spawn frame
  EXPECT_EQ(enemies[0].age, 1);
  EXPECT_EQ(enemies[3].alive, 0);
}

TEST_F(StageStep, WithNoFreeRecordTheSpawnIsLostAndTheWarningStillStarts) {
  for (int e = 0; e < EnemyCount; ++e) {
    enemies[e].alive = e % 2;  // odd records alive, even ones hold a group
    if (e % 2 == 0) enemies[e].groups[e % GroupsPerEnemy].inUse = 1;
    enemies[e].type = 3;
    enemies[e].movePattern = 99;
    enemies[e].x = -1.0;
  }
  stage = 1;
  for (int t : {70, 71, 4000}) {
    stageTimer = t;
    StepStage();
  }
  for (int e = 0; e < EnemyCount; ++e) {
    EXPECT_EQ(enemies[e].type, 3) << "record " << e;
    EXPECT_EQ(enemies[e].movePattern, 99) << "record " << e;
    EXPECT_EQ(enemies[e].x, -1.0) << "record " << e;
    EXPECT_EQ(enemies[e].alive, e % 2) << "record " << e;
  }
  EXPECT_EQ(warningOn, 1);
  EXPECT_EQ(warningTimer, 1);
}

TEST_F(StageStep, AgesEveryLiveRecordDyingOrNot) {
  enemies[0].alive = 1;
  enemies[1].alive = 1;
  enemies[1].dying = 1;
  enemies[2].alive = 0;
  stage = 0;  // no timeline
  StepStage();
  StepStage();
  EXPECT_EQ(enemies[0].age, 2);
  EXPECT_EQ(enemies[1].age, 2);
  EXPECT_EQ(enemies[2].age, 0);
}

TEST_F(StageStep, ExplodedBossEndsTheStageAfter200ClearFrames) {
  struct Case {
    int stage;
    int bossType;
    int nextScene;
  };
  const Case cases[] = {{1, 7, SceneNextStage}, {2, 8, SceneNextStage}, {3, 9, SceneAllClear}};
  for (const Case& c : cases) {
    // Its explosion ended during a pause: alive is already 0.
    Enemy& boss = enemies[40];
    boss.alive = 0;
    boss.dying = 1;
    boss.type = c.bossType;
    enemies[41].alive = 1;
    enemies[41].dying = 1;
    enemies[41].type = 6;  // a dying mid-boss does not end the stage
    stage = c.stage;
    stageTimer = 20000;  // past every timeline entry
    scene = ScenePlay;
    bossDefeated = 0;
    bossDefeatedTimer = 0;
    platform::ClearCallLog();
    for (int frame = 1; frame <= 200; ++frame) {
      StepStage();
      ASSERT_EQ(bossDefeated, 1) << "stage " << c.stage << " frame " << frame;
      ASSERT_EQ(bossDefeatedTimer, frame);
      ASSERT_EQ(scene, ScenePlay);
    }
    if (Headless()) {
      auto clears = CallsOf("DrawImageAt");
      ASSERT_EQ(clears.size(), 200u);
      EXPECT_EQ(IntArg(clears[0], "x"), 260);
      EXPECT_EQ(IntArg(clears[0], "y"), 190);
      EXPECT_EQ(IntArg(clears[0], "handle"), imageClear);
      EXPECT_EQ(IntArg(clears[0], "transparent"), 1);
      EXPECT_TRUE(CallsOf("StartMusicFile").empty());
    }
    platform::ClearCallLog();
    StepStage();  // the 201st frame switches, without the image
    EXPECT_EQ(scene, c.nextScene) << "stage " << c.stage;
    EXPECT_EQ(stage, c.stage + 1);
    EXPECT_EQ(bossDefeated, 0);
    EXPECT_EQ(bossDefeatedTimer, 0);
    EXPECT_EQ(boss.dying, 1);  // nothing in the table is cleared
    if (Headless()) {
      EXPECT_TRUE(CallsOf("DrawImageAt").empty());
      EXPECT_EQ(CallsOf("HaltMusic").size(), 1u);
      auto music = CallsOf("StartMusicFile");
      ASSERT_EQ(music.size(), 1u);
      EXPECT_EQ(TextArg(music[0], "file"), "orange_n.mid");
      EXPECT_EQ(IntArg(music[0], "mode"), 3);
    }
    StepStage();  // the next stage's boss type is looked for now
    EXPECT_EQ(bossDefeated, 0);
    boss.dying = 0;
  }
}

TEST_F(StageStep, ClearSequenceCancelsBulletsOfLiveEnemiesOnly) {
  auto arm = [](int e, int alive) {
    enemies[e].alive = alive;
    ShotGroup& g = enemies[e].groups[3];
    g.inUse = 1;
    for (int k : {0, 1, 399}) g.bullets[k].active = 1;
    g.bullets[2].active = 0;
    enemies[e].groups[4].inUse = 0;
    enemies[e].groups[4].bullets[0].active = 1;  // a free group is left alone
  };
  arm(10, 1);  // the dying boss itself is still alive while it explodes
  enemies[10].dying = 1;
  enemies[10].type = 7;
  arm(11, 0);  // culled earlier: its bullets fly on
  stage = 1;
  stageTimer = 20000;
  StepStage();
  const ShotGroup& live = enemies[10].groups[3];
  EXPECT_EQ(live.bullets[0].cancelled, 1);
  EXPECT_EQ(live.bullets[1].cancelled, 1);
  EXPECT_EQ(live.bullets[399].cancelled, 1);
  EXPECT_EQ(live.bullets[2].cancelled, 0);
  EXPECT_EQ(enemies[10].groups[4].bullets[0].cancelled, 0);
  EXPECT_EQ(enemies[11].groups[3].bullets[0].cancelled, 0);

  // On the switch frame nothing more is cancelled.
  enemies[10].groups[3].bullets[5].active = 1;
  bossDefeatedTimer = 200;
  StepStage();
  EXPECT_EQ(bossDefeated, 0);
  EXPECT_EQ(enemies[10].groups[3].bullets[5].cancelled, 0);
}

// The play frame's stage and drawing steps, unpaused.
void WarningFrame() {
  StepStage();
  DrawEnemies();
}

TEST_F(StageStep, WarningBannerSlidesPulsesAndEndsWithTheBossMusic) {
  if (!Headless()) GTEST_SKIP() << "needs the headless platform";
  imageWarning = 5151;
  soundAlarm = 6161;
  stage = 0;  // no timeline; the warning is started by hand
  warningOn = 1;
  warningTimer = 0;
  struct Frame {
    int t;
    int x;  // -1000: no banner
    bool red;
  };
  const Frame frames[] = {
      {1, -76, true},    {39, 76, true},   {40, 80, false},  {54, 136, false},    {55, 140, false},
      {79, 140, false},  {80, 140, true},  {160, 140, true}, {161, 144, true},    {199, 296, true},
      {200, 300, false}, {240, 460, true}, {249, 496, true}, {250, -1000, false},
  };
  int t = 0;
  std::size_t alarms = 0;
  for (const Frame& f : frames) {
    while (t < f.t) {
      platform::ClearCallLog();
      WarningFrame();
      ++t;
      alarms += CallsOf("StartSound").size();
      ASSERT_EQ(CallsOf("HaltMusic").size(), 1u) << "t " << t;
    }
    auto banners = CallsOf("DrawImageAt");
    auto state = platform::CurrentDrawState();
    if (f.x == -1000) {
      EXPECT_TRUE(banners.empty()) << "t " << t;
    } else {
      ASSERT_EQ(banners.size(), 1u) << "t " << t;
      EXPECT_EQ(IntArg(banners[0], "x"), f.x) << "t " << t;
      EXPECT_EQ(IntArg(banners[0], "y"), 50);
      EXPECT_EQ(IntArg(banners[0], "handle"), 5151);
      EXPECT_EQ(IntArg(banners[0], "transparent"), 1);
      EXPECT_EQ(state.tintR, 255);
      EXPECT_EQ(state.tintG, f.red ? 200 : 255) << "t " << t;
      EXPECT_EQ(state.tintB, f.red ? 200 : 255) << "t " << t;
    }
    if (f.t == 1) {
      auto alarm = CallsOf("StartSound");
      ASSERT_EQ(alarm.size(), 1u);
      EXPECT_EQ(IntArg(alarm[0], "handle"), 6161);
    }
  }
  EXPECT_EQ(alarms, 1u);
  EXPECT_EQ(warningOn, 0);
  EXPECT_EQ(warningTimer, 0);
  auto music = CallsOf("StartMusicFile");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(TextArg(music[0], "file"), "ecloud_s.mid");
  EXPECT_EQ(IntArg(music[0], "mode"), 3);
  auto state = platform::CurrentDrawState();
  EXPECT_EQ(state.tintG, 255);
  EXPECT_EQ(state.tintB, 255);

  // Over: the next frame draws no banner and halts no music.
  platform::ClearCallLog();
  WarningFrame();
  EXPECT_TRUE(CallsOf("HaltMusic").empty());
  EXPECT_EQ(warningTimer, 0);
}

TEST_F(StageStep, WarningTimerCountsOnlyInTheStageStep) {
  warningOn = 1;
  warningTimer = 0;
  stage = 0;
  StepStage();
  EXPECT_EQ(warningTimer, 1);
  DrawEnemies();  // a paused frame draws but does not count
  DrawEnemies();
  EXPECT_EQ(warningTimer, 1);
  EXPECT_EQ(warningOn, 1);
  if (Headless()) {
    EXPECT_EQ(CallsOf("StartSound").size(), 2u);  // the alarm restarts while paused at 1
  }
}

}  // namespace
