// The logo, help, stage start and the three end screens.
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "support/shell_fixture.h"

namespace {

class ScreenTest : public ShellTest {};

// Tint set on logo pass p: in over 128 passes, full for 72, out over 128.
int LogoTint(int p) {
  if (p <= 128) return 2 * p;
  if (p <= 200) return 256;
  if (p <= 328) return 656 - 2 * p;
  // Pass 329 sets the tint once more, back at full. Without it the zero tint of pass 328 would
  // stay set when the title menu takes over.
  return 256;
}

}  // namespace

TEST_F(ScreenTest, LogoFadesInHoldsFadesOutThenHandsOverRegardlessOfKeys) {
  scene = SceneLogo;
  fadeCounter = 0;
  // p is both the fade step and the pass number in the call log, so no pass may run in this test
  // before the loop.
  for (int p = 1; p <= 329; ++p) {
    RunPass(RunLogoScene, {KeyEnter, KeyEscape, KeyDown});
    // The one-element list also demands that a pass sets its tint just once.
    EXPECT_EQ(TintsOfPass(p), (std::vector<int>{LogoTint(p)})) << "pass " << p;
    if (p < 329) {
      EXPECT_EQ(scene, SceneLogo) << "pass " << p;
    }
  }
  EXPECT_EQ(scene, SceneTitleMenu);
  // The counter goes back to zero on the hand-over, so that a later return to the logo fades in
  // from the start.
  EXPECT_EQ(fadeCounter, 0);
  // These three check the helper itself at the edges of its ranges, apart from the scene under
  // test.
  EXPECT_EQ(LogoTint(129), 256);
  EXPECT_EQ(LogoTint(201), 254);
  EXPECT_EQ(LogoTint(328), 0);

  const auto rect = CallsOfPass("DrawRectangle", 1);
  ASSERT_EQ(rect.size(), 1u);
  EXPECT_EQ(IntArg(rect[0], "x1"), 0);
  EXPECT_EQ(IntArg(rect[0], "y1"), 0);
  EXPECT_EQ(IntArg(rect[0], "x2"), 640);
  EXPECT_EQ(IntArg(rect[0], "y2"), 480);
  EXPECT_EQ(static_cast<std::uint32_t>(IntArg(rect[0], "colour")), MakeScreenColour(216, 234, 234));
  EXPECT_EQ(IntArg(rect[0], "filled"), 1);
  // The rectangle of the same pass is not among these draws, so the single entry means that the
  // logo is the only image drawn.
  EXPECT_EQ(DrawsOfPass(1), (std::vector<Draw>{{"img/logo.png", 160, 190, 1, 0, 0}}));
}

TEST_F(ScreenTest, HelpShowsTheSixLinesAndLeavesOnEscape) {
  scene = SceneHelp;
  // Enter is down on this pass to show that it does not leave the screen; the scene is checked
  // after the texts.
  RunPass(RunHelpScene, {KeyEnter});
  struct Line {
    int x, y;
    std::string text;
  };
  const std::vector<Line> lines = {
      {280, 20, "操作方法"},
      {100, 100, "Ｅｎｔｅｒ：決定"},
      {100, 140, "矢印キー：選択、自機の移動"},
      {100, 180, "ｚキー：弾の発射"},
      {100, 220, "ｘキー：ボム"},
      {100, 260, "Ｅｓｃ：戻る、一時停止"},
  };
  const auto texts = CallsOfPass("DrawTextAt", 1);
  // Stops the test on a wrong count, since the loop below indexes texts by the position of the
  // expected line.
  ASSERT_EQ(texts.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(IntArg(texts[i], "x"), lines[i].x);
    EXPECT_EQ(IntArg(texts[i], "y"), lines[i].y);
    EXPECT_EQ(TextArg(texts[i], "text"), lines[i].text);
    EXPECT_EQ(static_cast<std::uint32_t>(IntArg(texts[i], "colour")), colourWhite);
  }
  EXPECT_EQ(scene, SceneHelp);
  RunPass(RunHelpScene, {KeyEscape});
  EXPECT_EQ(scene, SceneTitleMenu);
}

TEST_F(ScreenTest, StageStartSetsUpInOnePassWithItsStageMusic) {
  const struct {
    int stage;
    const char* music;
  } cases[] = {{1, "corona.mid"}, {2, "fortress.mid"}, {3, "urfyla.mid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    // The log keeps growing across the cases, so the number of the coming pass is taken first and
    // used to pick out its calls.
    const int pass = platform::CurrentPass() + 1;
    stage = c.stage;
    scene = SceneStageStart;
    // From here on the state gets values that differ from those of a fresh stage, so a reset that
    // is left out shows up, and so does one too many among the values that must carry over.
    scrollY = 100.0;
    menuDownHold = menuUpHold = 9;
    menuDownPrev = menuUpPrev = menuDownNow = menuUpNow = menuDownEdge = menuUpEdge = 1;
    bombTimer = 30;
    bossDefeatedTimer = 50;
    bossDefeated = 1;
    stageTimer = 900;
    player->x = 150.0;
    player->y = 20.0;
    player->hit = 1;
    player->frameCount = 7;
    cloudScroll = -40;
    warningOn = 1;
    warningTimer = 9;
    lives = 2;
    bombs = 1;
    RunPass(StartStage, {KeyEnter});

    EXPECT_EQ(scene, ScenePlay);
    EXPECT_EQ(scrollY, 0.0);
    for (int v : {menuDownEdge, menuDownNow, menuDownPrev, menuDownHold, menuUpEdge, menuUpNow,
                  menuUpPrev, menuUpHold})
      EXPECT_EQ(v, 0);
    EXPECT_EQ(bombTimer, 0);
    EXPECT_EQ(bossDefeatedTimer, 0);
    EXPECT_EQ(bossDefeated, 0);
    EXPECT_EQ(stageTimer, 0);
    EXPECT_EQ(player->x, 300.0);
    EXPECT_EQ(player->y, 400.0);
    // What a stage start does not reset carries over.
    EXPECT_EQ(player->hit, 1);
    EXPECT_EQ(player->frameCount, 7);
    EXPECT_EQ(cloudScroll, -40);
    EXPECT_EQ(warningOn, 1);
    EXPECT_EQ(warningTimer, 9);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(stage, c.stage);

    const auto music = CallsOfPass("StartMusicFile", pass);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(TextArg(music[0], "file"), c.music);
    EXPECT_EQ(IntArg(music[0], "mode"), 3);
    for (const char* op :
         {"DrawImageAt", "DrawImageRegion", "DrawImageRotated", "DrawRectangle", "DrawTextAt"})
      EXPECT_TRUE(CallsOfPass(op, pass).empty()) << op;
  }
}

// A record is free when it is not alive and none of its groups is in use. Record 3 meets both
// conditions; records 4 and 5 each break one of them and must keep the flag.
TEST_F(ScreenTest, StageStartClearsTheDyingFlagOnlyInFreeRecords) {
  enemies[3].dying = 1;  // free: gone, no group left
  enemies[3].type = 7;
  enemies[4].dying = 1;  // gone, but a group still runs
  enemies[4].groups[5].inUse = 1;
  enemies[5].dying = 1;  // still exploding
  enemies[5].alive = 1;
  RunPass(StartStage);
  EXPECT_EQ(enemies[3].dying, 0);
  EXPECT_EQ(enemies[4].dying, 1);
  EXPECT_EQ(enemies[5].dying, 1);
}

// A boss record left dying by an earlier game must not end the new game's
// stage on its first frame.
TEST_F(ScreenTest, StaleBossRecordStartsNoClearInTheNextGame) {
  Enemy& stale = enemies[99];
  stale.dying = 1;
  stale.type = 7;  // stage 1's boss
  stage = 1;
  // A trial run without a stage start: the stale record must really set off the clear here, or the
  // check at the end would pass without proving anything.
  stageTimer = 5000;
  StepStage();
  if (bossDefeated != 1) GTEST_SKIP() << "the stage step has not landed";

  // The trial step may have changed the record and the stage, so both are set again. bossDefeated
  // is still 1 from it, so the final check needs StartStage to reset that flag and the play frame
  // not to raise it again.
  stale.dying = 1;
  stage = 1;
  scene = SceneStageStart;
  RunPass(StartStage);
  RunPass(RunPlayFrame);
  EXPECT_EQ(bossDefeated, 0);
  EXPECT_EQ(scene, ScenePlay);
}

// One end screen: code is the scene in which handler runs, draws lists its image draws in order,
// and next is the scene that Enter leads to.
struct EndCase {
  const char* name;
  void (*handler)();
  int code;
  std::vector<Draw> draws;
  int next;
};

// Three tests share this table. The new-game test picks its rows by next being SceneLogo, so a row
// added with that value is also held to the full reset.
const std::vector<EndCase>& EndCases() {
  static const std::vector<EndCase> cases = {
      {"next stage",
       RunNextStageScene,
       SceneNextStage,
       {{"img/s00195[1].jpg", 0, 0, 0, 0, 0},
        {"img/clear.png", 260, 200, 1, 0, 0},
        {"img/nextStage.png", 300, 420, 1, 0, 0}},
       SceneStageStart},
      {"game over",
       RunGameOverScene,
       SceneGameOver,
       {{"img/s001[1].jpg", 0, 0, 0, 0, 0},
        {"img/gameOver.png", 180, 200, 1, 0, 0},
        {"img/nextMenu.png", 310, 20, 1, 0, 0}},
       SceneLogo},
      {"all clear",
       RunAllClearScene,
       SceneAllClear,
       {{"img/s00176[1].jpg", 0, 0, 0, 0, 0},
        {"img/allClear.png", 70, 150, 1, 0, 0},
        {"img/nextMenu.png", 310, 20, 1, 0, 0}},
       SceneLogo},
  };
  return cases;
}

TEST_F(ScreenTest, EndScreensDrawTheirImagesAndWaitForEnter) {
  for (const EndCase& c : EndCases()) {
    SCOPED_TRACE(c.name);
    scene = c.code;
    const int pass = platform::CurrentPass() + 1;
    // Neither key may leave the screen, and while it waits the images must stay loaded.
    RunPass(c.handler, {KeyEscape, KeyZ});
    EXPECT_EQ(DrawsOfPass(pass), c.draws);
    EXPECT_EQ(scene, c.code);
    EXPECT_TRUE(CallsOfPass("DeleteAllImages", pass).empty());
  }
}

TEST_F(ScreenTest, LeavingAnEndScreenReloadsEveryImageButNoSound) {
  // Both counts are taken before any end screen has run, as the level that the reloads must not
  // exceed.
  const int imagesAfterStartUp = platform::LiveImageCount();
  const int soundsAfterStartUp = platform::LiveSoundCount();
  // The ship's nine images count towards the expected reload only if start-up loaded them too.
  const bool shipLoadsItsImages = !PassesOf("LoadImageFile", "img/player/player0.png").empty();
  ASSERT_GE(imagesAfterStartUp, ImageAssetCount);
  for (const EndCase& c : EndCases()) {
    SCOPED_TRACE(c.name);
    scene = c.code;
    const int pass = platform::CurrentPass() + 1;
    RunPass(c.handler, {KeyEnter});
    EXPECT_EQ(scene, c.next);

    const auto& log = platform::CallLog();
    // Positions in the log, with -1 for a call not seen. The first three keep the first match and
    // the last two the latest, so comparing them compares the order of the calls.
    int halt = -1, del = -1, firstLoad = -1, lastTableLoad = -1, shipLoad = -1;
    for (int i = 0; i < int(log.size()); ++i) {
      if (log[i].pass != pass) continue;
      const std::string op = log[i].op;
      if (op == "HaltMusic" && halt < 0) halt = i;
      if (op == "DeleteAllImages" && del < 0) del = i;
      if (op == "LoadImageFile" && firstLoad < 0) firstLoad = i;
      // This file stands for the end of the image table. An entry placed after it would escape the
      // check that the ship loads last.
      if (op == "LoadImageFile" && TextArg(log[i], "path") == "img/itizi.png") lastTableLoad = i;
      if (op == "LoadImageFile" && TextArg(log[i], "path") == "img/player/player0.png")
        shipLoad = i;
    }
    // The comparisons form a chain: if the images were not deleted, del stays -1 and halt < del
    // fails.
    EXPECT_GE(halt, 0);
    EXPECT_LT(halt, del);
    EXPECT_LT(del, firstLoad);
    // Guards the index into the log on the next line against -1.
    ASSERT_GE(firstLoad, 0);
    EXPECT_EQ(TextArg(log[firstLoad], "path"), "img/logo.png");
    EXPECT_EQ(CallsOfPass("LoadImageFile", pass).size(),
              std::size_t(ImageAssetCount) + (shipLoadsItsImages ? 9 : 0));
    if (shipLoadsItsImages) {
      EXPECT_GT(shipLoad, lastTableLoad);
    }
    EXPECT_TRUE(CallsOfPass("LoadSoundFile", pass).empty());
    for (const AssetFile& a : imageAssetFiles) EXPECT_NE(*a.handle, -1) << a.file;
    // A reload may not leave more live images than start-up did, which would show a leak; the
    // sounds must stay exactly as they were.
    EXPECT_LE(platform::LiveImageCount(), imagesAfterStartUp);
    EXPECT_EQ(platform::LiveSoundCount(), soundsAfterStartUp);
  }
}

TEST_F(ScreenTest, NextStageAddsABombUpToThreeAndKeepsLives) {
  // The middle case reaches the limit, 2 + 1 = 3, and the last one shows that a full stock stays
  // at 3.
  const struct { int before, after; } cases[] = {{0, 1}, {2, 3}, {3, 3}};
  for (const auto& c : cases) {
    bombs = c.before;
    lives = 2;
    stage = 2;
    scene = SceneNextStage;
    RunPass(RunNextStageScene, {KeyEnter});
    EXPECT_EQ(bombs, c.after) << "from " << c.before;
    EXPECT_EQ(lives, 2);
    // The stage number is already that of the coming stage when this screen runs, so leaving it
    // must not count it up again.
    EXPECT_EQ(stage, 2);
  }
}

TEST_F(ScreenTest, GameOverAndAllClearStartANewGame) {
  for (const EndCase& c : EndCases()) {
    if (c.next != SceneLogo) continue;
    SCOPED_TRACE(c.name);
    fadeCounter = 66;
    cursor = 2;
    confirmed = 1;
    paused = 1;
    cloudScroll = -300;
    stage = 4;
    bombs = 0;
    // A negative count must be replaced by the starting lives, not added to: -2 has to become 6.
    lives = -2;
    scrollY = 60.0;
    warningOn = 1;
    warningTimer = 33;
    scene = c.code;
    RunPass(c.handler, {KeyEnter});
    EXPECT_EQ(scene, SceneLogo);
    EXPECT_EQ(fadeCounter, 0);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(cloudScroll, 0);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(bombs, 3);
    EXPECT_EQ(lives, 6);
    // Only those; the warning survives a new game.
    EXPECT_EQ(scrollY, 60.0);
    EXPECT_EQ(warningOn, 1);
    EXPECT_EQ(warningTimer, 33);
  }
}

namespace {

class ScreenLoopTest : public DataFolderTest {};

}  // namespace

// Enter held from the next-stage screen on: stage start in the next pass,
// play in the one after, and the held key does nothing there.
TEST_F(ScreenLoopTest, HeldEnterOnTheNextStageScreenLeadsStraightIntoPlay) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 5;
  config.keys = ScriptedKeys({{2, 5, KeyEnter}});
  std::vector<int> scenes;
  // Runs after a pass, so an entry is the scene that the next pass will run. Pass 1 is forced to
  // the next-stage screen; pass 2 sees Enter and yields the stage start, and pass 3 runs that and
  // yields play.
  config.afterPass = [&scenes](int pass) {
    if (pass == 1) scene = SceneNextStage;
    scenes.push_back(scene);
  };
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0);
  EXPECT_EQ(scenes,
            (std::vector<int>{SceneNextStage, SceneStageStart, ScenePlay, ScenePlay, ScenePlay}));
  // Pass 3 is the one that runs StartStage, and no later pass starts the music again.
  EXPECT_EQ(PassesOf("StartMusicFile"), (std::vector<int>{3}));
  EXPECT_EQ(bombs, 3);
}

// Only the game-over wipe empties the enemy table: what is in use at the end
// of stage 3 is still there when the next game's first stage starts.
TEST_F(ScreenTest, AllClearAndStageStartCarryTheEnemyTableOver) {
  Enemy& flying = enemies[7];
  // A live enemy with hit points and position of its own, so that a wiped or refilled record would
  // be noticed.
  flying.alive = 1;
  flying.dying = 0;
  flying.hp = 12;
  flying.x = 250.0;
  ShotGroup& group = enemies[30].groups[4];  // record 30 itself is gone
  enemies[30].dying = 1;
  group.inUse = 1;
  group.bullets[9].active = 1;
  group.bullets[9].cancelled = 0;

  stage = 4;
  scene = SceneAllClear;
  RunPass(RunAllClearScene, {KeyEnter});
  ASSERT_EQ(scene, SceneLogo);
  // Setting the scene by hand skips the logo and the title menu, so only the two handlers are
  // tested for leaving the table alone.
  scene = SceneStageStart;
  RunPass(StartStage);
  ASSERT_EQ(scene, ScenePlay);

  EXPECT_EQ(flying.alive, 1);
  EXPECT_EQ(flying.hp, 12);
  EXPECT_EQ(flying.x, 250.0);
  EXPECT_EQ(group.inUse, 1);
  EXPECT_EQ(group.bullets[9].active, 1);
  EXPECT_EQ(enemies[30].dying, 1);  // its group still runs
}
