// The title and pause menus: cursor, key repeat, confirm, fade and exits.
#include "support/shell_fixture.h"

namespace {

class MenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene = SceneTitleMenu;
  }
};

const std::string moveSound = "sound/pi77.wav";
const std::string confirmSound = "sound/cursor02.wav";

}  // namespace

// Frames counted from the press frame as 0.
TEST_F(MenuTest, HeldDownMovesOnPressThenAfter31ThenEvery16) {
  std::vector<int> cursors;
  for (int f = 0; f <= 64; ++f) {
    // Passing Down in each pass is what makes it a held key rather than repeated presses.
    RunPass(RunTitleMenu, {KeyDown});
    cursors.push_back(cursor);
  }
  const std::vector<int> moves = {0, 31, 47, 63};
  std::vector<int> soundFrames;
  // Passes count from 1 and the frames here from 0, hence the subtraction.
  for (int pass : PassesOf("StartSound", moveSound)) soundFrames.push_back(pass - 1);
  EXPECT_EQ(soundFrames, moves);
  int expected = 0;
  for (int f = 0; f <= 64; ++f) {
    // The title has three items, so the four moves take the cursor to 1, 2, 0 and 1.
    if (std::find(moves.begin(), moves.end(), f) != moves.end()) expected = (expected + 1) % 3;
    EXPECT_EQ(cursors[f], expected) << "frame " << f;
  }
  EXPECT_EQ(cursors[0], 1);
  EXPECT_EQ(cursors[30], 1);
  EXPECT_EQ(cursors[31], 2);
  EXPECT_EQ(cursors[47], 0);
  EXPECT_EQ(cursors[63], 1);
}

struct MoveCase {
  const char* name;
  // The menu's frame function, so one loop can drive both menus. They wrap differently: the title
  // has three items and the pause menu two, so Down on item 1 gives 0 in the pause menu.
  void (*menu)();
  int from;
  std::vector<int> keys;
  int to;
};

TEST_F(MenuTest, CursorWrapsAndUpWinsOverDown) {
  const MoveCase cases[] = {
      {"title Up on item 0", RunTitleMenu, 0, {KeyUp}, 2},
      {"title Down on item 2", RunTitleMenu, 2, {KeyDown}, 0},
      {"title Up and Down on item 1", RunTitleMenu, 1, {KeyUp, KeyDown}, 0},
      {"pause Down on item 1", RunPauseMenu, 1, {KeyDown}, 0},
      {"pause Up on item 0", RunPauseMenu, 0, {KeyUp}, 1},
      {"title no key", RunTitleMenu, 1, {}, 1},
  };
  for (const MoveCase& c : cases) {
    // Neighbouring cases share keys: Down is pressed in the third and again in the fourth. Without
    // this reset the later case would see a key still held and the cursor would not move.
    ClearMenuKeyRepeat();
    cursor = c.from;
    RunPass(c.menu, c.keys);
    EXPECT_EQ(cursor, c.to) << c.name;
  }
}

TEST_F(MenuTest, KeyStillHeldWhenTheNextMenuOpensIsNoNewPress) {
  RunPass(RunTitleMenu, {KeyDown});
  ASSERT_EQ(cursor, 1);
  paused = 1;
  RunPass(RunPauseMenu, {KeyDown});
  // The key repeat state is shared by the menus. Down is in its second frame here, so the pause
  // menu treats it as held and leaves the cursor on 1.
  EXPECT_EQ(cursor, 1);
}

TEST_F(MenuTest, ItemUnderTheCursorBeforeTheKeysIsDrawnPlainly) {
  cursor = 1;
  RunPass(RunTitleMenu, {KeyDown});
  // The cursor is already on 2, yet the expected draws show item 1 plain and the other two blended
  // at 100, because the picture follows the cursor as it was when the pass began.
  EXPECT_EQ(cursor, 2);
  const std::vector<Draw> title = {
      {"img/titleBackground3.jpg", 0, 0, 0, 0, 0},      {"img/title.png", 30, 50, 1, 0, 0},
      {"img/gameStartImage1.png", 400, 300, 1, 1, 100}, {"img/manualImage1.png", 360, 350, 1, 0, 0},
      {"img/exitImage1.png", 310, 400, 1, 1, 100},
  };
  EXPECT_EQ(DrawsOfPass(1), title);

  cursor = 0;
  paused = 1;
  RunPass(RunPauseMenu);
  const std::vector<Draw> pause = {
      {"img/black.png", 0, 0, 0, 1, 150},
      {"img/itizi.png", 210, 150, 1, 0, 0},
      {"img/saikai.png", 210, 200, 1, 0, 0},
      {"img/modoru.png", 210, 250, 1, 1, 100},
  };
  EXPECT_EQ(DrawsOfPass(2), pause);
  // The last item was drawn blended, so this checks that the menu resets the mode before it
  // returns.
  EXPECT_EQ(platform::CurrentDrawState().blendMode, 0);
}

struct FadeCase {
  const char* name;
  bool enterThroughout;
  bool downThroughout;
};

TEST_F(MenuTest, StartFadesOver65FramesThenSwitchesWithFullTint) {
  const FadeCase cases[] = {
      {"Enter once", false, false},
      {"Enter and Down held through the fade", true, true},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before leaves the scene at SceneStageStart, so the menu state is set up afresh.
    scene = SceneTitleMenu;
    cursor = 0;
    fadeCounter = 0;
    confirmed = 0;
    ClearMenuKeyRepeat();
    // The log and the pass numbers run on through both cases. This case's sounds are those from
    // this pass on.
    const int first = platform::CurrentPass() + 1;
    std::vector<int> scenes;
    for (int f = 1; f <= 66; ++f) {
      std::vector<int> keys;
      if (f == 1 || c.enterThroughout) keys.push_back(KeyEnter);
      // Down joins from the second frame, so that Enter is pressed with the cursor on item 0. It
      // is then a fresh press during the fade, and must neither move the cursor nor make a sound.
      if (c.downThroughout && f > 1) keys.push_back(KeyDown);
      RunPass(RunTitleMenu, keys);
      scenes.push_back(scene);
      if (f <= 65) {
        // The tint falls by 4 a frame: 256 on frame 1, 252 on frame 2 and 0 on frame 65. Frame 66
        // sets it back to 256 and switches the scene, so the next scene does not start dark.
        EXPECT_EQ(TintsOfPass(first + f - 1), (std::vector<int>{256 - 4 * (f - 1)}))
            << "frame " << f;
        EXPECT_EQ(cursor, 0) << "frame " << f;
      }
    }
    EXPECT_EQ(TintsOfPass(first + 65), (std::vector<int>{256}));
    for (int f = 1; f <= 65; ++f) EXPECT_EQ(scenes[f - 1], SceneTitleMenu) << "frame " << f;
    EXPECT_EQ(scene, SceneStageStart);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(confirmed, 0);
    int moves = 0, confirms = 0;
    for (int pass : PassesOf("StartSound", moveSound)) moves += pass >= first;
    for (int pass : PassesOf("StartSound", confirmSound)) confirms += pass >= first;
    EXPECT_EQ(moves, 0);
    // The confirm sound starts in each pass that has Enter down, the switching one included, so
    // holding it gives 66 and a single press 1.
    EXPECT_EQ(confirms, c.enterThroughout ? 66 : 1);
  }
}

TEST_F(MenuTest, HelpOpensInTheSamePassAndEscapeBringsTheTitleBackOnHelp) {
  cursor = 1;
  RunPass(RunTitleMenu, {KeyEnter});
  EXPECT_EQ(scene, SceneHelp);
  EXPECT_EQ(confirmed, 0);
  RunPass(RunHelpScene);
  EXPECT_EQ(scene, SceneHelp);
  RunPass(RunHelpScene, {KeyEscape});
  EXPECT_EQ(scene, SceneTitleMenu);
  RunPass(RunTitleMenu);
  EXPECT_EQ(cursor, 1);
  // Pass 4 is the title's first pass after help: Enter took pass 1 and the help scene passes 2 and
  // 3. Entry 3 is the help item, after the background, the title and the start item, and blend
  // mode 0 marks it as the chosen one.
  const auto draws = DrawsOfPass(4);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[3].file, "img/manualImage1.png");
  EXPECT_EQ(draws[3].blendMode, 0);
}

TEST_F(MenuTest, PauseResumesInTheSamePassWithoutSound) {
  paused = 1;
  cursor = 0;
  RunPass(RunPauseMenu, {KeyEnter});
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(CallsOf("StartSound").empty());
}

TEST_F(MenuTest, PauseQuitShutsTheLibraryDown) {
  paused = 1;
  cursor = 1;
  RunPass(RunPauseMenu, {KeyEnter});
  EXPECT_EQ(PassesOf("LibraryShutdown"), (std::vector<int>{1}));
  // After the shutdown the message call reports -1, which is how a running loop learns that it
  // must end.
  EXPECT_EQ(ProcessMessage(), -1);
}

namespace {

class MenuExitTest : public DataFolderTest {};

// The title is first up on pass 330; play starts on pass 397 after Enter on 330.
constexpr int TitlePass = 330;

// The loop ends in the pass that shut the library down: after that first
// shutdown come only the rest of the pass, one ProcessMessage and the loop's
// own shutdown.
void ExpectEndedInPassOfShutdown(int pass) {
  const auto& log = platform::CallLog();
  int first = -1;
  // Stops at the first shutdown. The loop's own one comes later in the log and is checked as the
  // last entry.
  for (int i = 0; i < int(log.size()) && first < 0; ++i)
    if (std::string(log[i].op) == "LibraryShutdown") first = i;
  ASSERT_GE(first, 0);
  EXPECT_EQ(log[first].pass, pass);
  int messages = 0;
  for (int i = first + 1; i < int(log.size()); ++i) {
    // A pass clears the draw target, so a clear after the shutdown would mean that another pass
    // had begun.
    EXPECT_STRNE(log[i].op, "ClearDrawTarget");
    messages += std::string(log[i].op) == "ProcessMessage";
  }
  EXPECT_EQ(messages, 1);
  EXPECT_STREQ(log.back().op, "LibraryShutdown");
  const auto clears = PassesOf("ClearDrawTarget");
  ASSERT_FALSE(clears.empty());
  EXPECT_EQ(clears.back(), pass);
  EXPECT_EQ(player, nullptr);
}

}  // namespace

TEST_F(MenuExitTest, TitleExitEndsTheProgramAtTheEndOfThatPass) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 400;
  // Up on item 0 wraps to the exit item, and Enter follows one pass later, in 331. The configured
  // close after 400 passes lies well behind that, so it cannot be what ended the program.
  config.keys = ScriptedKeys(
      {{TitlePass, TitlePass, KeyUp}, {TitlePass + 1, TitlePass + 1, KeyEnter}});
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  ExpectEndedInPassOfShutdown(TitlePass + 1);
}

TEST_F(MenuExitTest, PauseQuitEndsTheProgramAtTheEndOfThatPass) {
  // 330 + 65 + 2 = 397: the fade takes passes 330 to 394, the scene switches in 395 and the stage
  // start runs in 396.
  const int firstPlay = TitlePass + 65 + 2;
  platform::HeadlessConfig config;
  config.closeAfterPasses = firstPlay + 50;
  // Each key gets a pass of its own: Enter starts the game in 330, Escape comes in 400, Down moves
  // to the quit item in 401 and Enter confirms it in 402.
  config.keys = ScriptedKeys({{TitlePass, TitlePass, KeyEnter},
                              {firstPlay + 3, firstPlay + 3, KeyEscape},
                              {firstPlay + 4, firstPlay + 4, KeyDown},
                              {firstPlay + 5, firstPlay + 5, KeyEnter}});
  std::vector<int> scenes;
  // Notes the scene after each pass, so pass p is at index p - 1 and pass 395 at firstPlay - 3 =
  // 394.
  config.afterPass = [&scenes](int) { scenes.push_back(scene); };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  ASSERT_GE(scenes.size(), std::size_t(firstPlay));
  EXPECT_EQ(scenes[firstPlay - 3], SceneStageStart);  // the switch, pass 395
  EXPECT_EQ(scenes[firstPlay - 2], ScenePlay);        // the stage start, pass 396
  ExpectEndedInPassOfShutdown(firstPlay + 5);
}
