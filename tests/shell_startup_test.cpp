// Start-up, the frame loop, its pacing, its ends and the frame-rate readout.
#include <climits>

#include "enemies/enemy.h"
#include "support/shell_fixture.h"

namespace {

// Runs WinMain from start to finish against a headless platform and judges it by what it leaves
// behind. Each test fills a HeadlessConfig, installs it with UseHeadless before calling WinMain,
// and lets closeAfterPasses end the loop. Order and timing are read afterwards from the call log,
// where start-up calls carry pass 0. Globals that change or vanish during a run are sampled inside
// it, by the keys hook before a scene runs or by the afterPass hook after each pass.
class StartUpTest : public DataFolderTest {};

// Values start-up must set, spoiled beforehand so that a missed one shows.
struct Snapshot {
  int scene, stage, lives, bombs, paused, cloudScroll, cursor, confirmed, fadeCounter;
  int repeat[8];
  bool imageNormalsZero;
  bool havePlayer;
  // Stay 0 when there is no ship, so they mean something only if havePlayer is true.
  double x, y;
};

Snapshot Take() {
  // The values are matched to the fields by position, so a new field needs its value at the same
  // place in both lists.
  Snapshot s{scene,
             stage,
             lives,
             bombs,
             paused,
             cloudScroll,
             cursor,
             confirmed,
             fadeCounter,
             {menuDownEdge, menuDownNow, menuDownPrev, menuDownHold, menuUpEdge, menuUpNow,
              menuUpPrev, menuUpHold},
             true,
             player != nullptr,
             0,
             0};
  for (const Enemy& e : enemies)
    if (e.imageNormal != 0) s.imageNormalsZero = false;
  if (player) {
    s.x = player->x;
    s.y = player->y;
  }
  return s;
}

// The numbers must differ from those expected after start-up, as lives 1 against 6 or bombs 0
// against 3; an equal value would hide a missed assignment.
void Spoil() {
  scene = 5;
  stage = 9;
  lives = 1;
  bombs = 0;
  paused = 1;
  cloudScroll = -100;
  cursor = 2;
  confirmed = 1;
  fadeCounter = 50;
  menuDownEdge = menuDownNow = menuDownPrev = menuUpEdge = menuUpNow = menuUpPrev = 1;
  menuDownHold = menuUpHold = 7;
  for (Enemy& e : enemies) e.imageNormal = 77;
}

}  // namespace

TEST_F(StartUpTest, SetsTheGameUpBeforeTheFirstPass) {
  Spoil();
  // Zeroed, so a hook that never ran leaves stage 0 and havePlayer false and the checks below
  // fail.
  Snapshot seen{};
  platform::HeadlessConfig config;
  config.closeAfterPasses = 1;
  // The keyboard is read after start-up and before the first scene runs.
  config.keys = [&seen](int pass, std::uint8_t* keys) {
    std::fill(keys, keys + 256, 0);
    if (pass == 1) seen = Take();
  };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);

  EXPECT_EQ(seen.scene, SceneLogo);
  EXPECT_EQ(seen.stage, 1);
  EXPECT_EQ(seen.lives, 6);
  EXPECT_EQ(seen.bombs, 3);
  EXPECT_EQ(seen.paused, 0);
  EXPECT_EQ(seen.cloudScroll, 0);
  EXPECT_EQ(seen.cursor, 0);
  EXPECT_EQ(seen.confirmed, 0);
  EXPECT_EQ(seen.fadeCounter, 0);
  for (int r : seen.repeat) EXPECT_EQ(r, 0);
  EXPECT_TRUE(seen.imageNormalsZero);
  ASSERT_TRUE(seen.havePlayer);
  EXPECT_EQ(seen.x, 300.0);
  EXPECT_EQ(seen.y, 400.0);
  EXPECT_EQ(colourWhite, MakeScreenColour(255, 255, 255));
  EXPECT_EQ(colourHpBar, MakeScreenColour(243, 243, 243));
}

TEST_F(StartUpTest, RunsItsStepsInOrder) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 1;
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0);

  const auto captions = CallsOf("SetWindowCaption");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(TextArg(captions[0], "text"), "Sorvanne");

  const int caption = FirstIndexOf("SetWindowCaption");
  const int start = FirstIndexOf("LibraryStart");
  // Two files of each table serve as fences: logo.png, itizi.png, bom36.wav, don20.wav must come
  // in that order. Entries in between are not checked.
  const int firstTableImage = FirstIndexOf("LoadImageFile", "img/logo.png");
  const int lastTableImage = FirstIndexOf("LoadImageFile", "img/itizi.png");
  const int firstSound = FirstIndexOf("LoadSoundFile", "sound/bom36.wav");
  const int lastSound = FirstIndexOf("LoadSoundFile", "sound/don20.wav");
  const int target = FirstIndexOf("SelectDrawTarget");
  const int firstClear = FirstIndexOf("ClearDrawTarget");
  // Each is looked up in the log below: all must be there.
  for (int index :
       {caption, start, firstTableImage, lastTableImage, firstSound, lastSound, target, firstClear})
    ASSERT_GE(index, 0);
  EXPECT_LT(caption, start);
  EXPECT_LT(start, firstTableImage);
  EXPECT_LT(firstTableImage, lastTableImage);
  EXPECT_LT(lastTableImage, firstSound);
  EXPECT_LT(firstSound, lastSound);
  EXPECT_LT(lastSound, target);
  EXPECT_LT(target, firstClear);

  const auto& log = platform::CallLog();
  std::vector<int> colours;
  // Only calls logged between the last sound and the choice of draw target count, so both colours
  // must be made there, white (255) first. The red part alone tells them apart.
  for (int i = lastSound; i < target; ++i)
    if (std::string(log[i].op) == "MakeScreenColour") colours.push_back(int(IntArg(log[i], "r")));
  EXPECT_EQ(colours, (std::vector<int>{255, 243}));
  EXPECT_EQ(IntArg(log[target], "target"), -2);

  // The ship loads its own images before the tables (constructor, then reset).
  for (int i = 0; i < int(log.size()); ++i) {
    // rfind from position 0 can match only at the start, so this picks player0.png and player1.png
    // but not shot0.png in the same folder.
    if (std::string(log[i].op) == "LoadImageFile" &&
        TextArg(log[i], "path").rfind("img/player/player", 0) == 0) {
      EXPECT_LT(i, firstTableImage);
    }
  }
  for (int i = 0; i < firstClear; ++i) EXPECT_EQ(log[i].pass, 0) << log[i].op;
}

TEST_F(StartUpTest, FailedLibraryStartEndsWithMinusOneHavingDoneNothing) {
  platform::HeadlessConfig config;
  config.failStart = true;
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), -1);
  EXPECT_EQ(player, nullptr);
  std::vector<std::string> ops;
  for (const auto& c : platform::CallLog()) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<std::string>{"SetWindowCaption", "LibraryStart"}));
}

TEST_F(StartUpTest, ClosedWindowEndsTheLoopAtTheEndOfThatPass) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 5;
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  // The pass in which the window closes still runs to its flip, so closing after 5 gives 5 clears
  // and 5 flips.
  EXPECT_EQ(platform::PresentedPasses(), 5);
  EXPECT_EQ(player, nullptr);
  EXPECT_EQ(PassesOf("ClearDrawTarget"), (std::vector<int>{1, 2, 3, 4, 5}));
  const auto& log = platform::CallLog();
  ASSERT_FALSE(log.empty());
  EXPECT_STREQ(log.back().op, "LibraryShutdown");
  EXPECT_EQ(log.back().pass, 5);
}

// Each pass: clear, keys, scene, flip, messages; the wait ends at its first
// reading (a pass lasts exactly 17 ms headless), and the next pass starts
// with a reading of its own.
TEST_F(StartUpTest, PassesRunInOrderAndWaitOneReading) {
  platform::HeadlessConfig config;
  // Four passes leave 2 and 3 as plain ones: the meter reads the clock in pass 1, and pass 4 has
  // no successor to add its opening reading.
  config.closeAfterPasses = 4;
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0);

  const std::vector<std::string> loopOps = {"ReadMillisecondClock", "ClearDrawTarget",
                                            "ReadKeyboardSnapshot", "DrawRectangle",
                                            "PresentBackBuffer",    "ProcessMessage"};
  std::string seen;
  for (const auto& c : platform::CallLog()) {
    if (c.pass < 2 || c.pass > 3) continue;
    if (std::find(loopOps.begin(), loopOps.end(), c.op) == loopOps.end()) continue;
    seen += std::string(c.op) + " ";
  }
  // Pass 2's frame-rate meter reads nothing: it reads only on its 1st and 50th.
  const std::string pass =
      "ClearDrawTarget ReadKeyboardSnapshot DrawRectangle PresentBackBuffer ProcessMessage "
      "ReadMillisecondClock ReadMillisecondClock ";
  // Two readings end each pass: its own wait, then the opening one of the next pass, which is
  // logged before that pass's clear moves the number on.
  EXPECT_EQ(seen, pass + pass);
}

TEST_F(StartUpTest, FrameWaitEndsAcrossTheClockWrap) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 60;
  // Three frame periods below INT32_MAX puts the overflow a few passes in, inside the meter's
  // first span. A wait that compared absolute times could hang or end at once there.
  config.clockStart = INT32_MAX - FramePeriodMs * 3;
  std::vector<double> fps;
  config.afterPass = [&fps](int) { fps.push_back(fpsValue); };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  ASSERT_EQ(fps.size(), 60u);
  // The meter's 49 frames span the wrap too.
  EXPECT_EQ(fps[48], 0.0);
  // 49 frames of 17 ms take 833 ms, a mean of 17 ms, hence 1000 / 17, about 58.8.
  EXPECT_EQ(fps[49], 1000 / 17.0);
  // Per pass: the wait's one reading and the next pass's first; the meter
  // adds one on passes 1, 50 and 51.
  for (int p = 1; p < 60; ++p) {
    // Pass 60 is left out because no later pass adds its reading to it. The meter works in rounds
    // of 50 passes and reads on the first and last, so 51 opens the second round.
    const std::size_t meter = (p == 1 || p == 50 || p == 51) ? 1 : 0;
    EXPECT_EQ(CallsOfPass("ReadMillisecondClock", p).size(), 2 + meter) << "pass " << p;
  }
}

TEST_F(StartUpTest, FpsReadoutFirstShowsOnPassFifty) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = 100;
  std::vector<double> fps;
  config.afterPass = [&fps](int) { fps.push_back(fpsValue); };
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0);

  ASSERT_EQ(fps.size(), 100u);
  for (int p = 1; p <= 49; ++p) EXPECT_EQ(fps[p - 1], 0.0) << "pass " << p;
  // The old value stays on show while the next round is being measured.
  for (int p = 50; p <= 100; ++p) EXPECT_EQ(fps[p - 1], 1000 / 17.0) << "pass " << p;

  std::vector<int> expectedPasses;
  for (int p = 50; p <= 100; ++p) expectedPasses.push_back(p);
  EXPECT_EQ(PassesOf("DrawTextFormatted"), expectedPasses);
  for (const auto& c : CallsOf("DrawTextFormatted")) {
    EXPECT_EQ(IntArg(c, "x"), 565);
    EXPECT_EQ(IntArg(c, "y"), 460);
    EXPECT_EQ(static_cast<std::uint32_t>(IntArg(c, "colour")), colourWhite);
    EXPECT_EQ(TextArg(c, "format"), "%.1f fps");
    EXPECT_EQ(TextArg(c, "text"), "58.8 fps");
  }
}

TEST_F(StartUpTest, SceneChangeTakesEffectInTheNextPass) {
  // The logo hands over on pass 329; the title draws its backdrop from 330.
  platform::HeadlessConfig config;
  config.closeAfterPasses = 331;
  std::vector<int> scenes;
  config.afterPass = [&scenes](int) { scenes.push_back(scene); };
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0);

  ASSERT_EQ(scenes.size(), 331u);
  // Index p - 1 holds the scene after pass p: 327 is pass 328, still the logo, and 328 is pass
  // 329, where the variable has already changed although that pass drew the logo.
  EXPECT_EQ(scenes[327], SceneLogo);
  EXPECT_EQ(scenes[328], SceneTitleMenu);
  const auto logoPasses = PassesOf("DrawRectangle");
  ASSERT_FALSE(logoPasses.empty());
  EXPECT_EQ(logoPasses.front(), 1);
  // The run goes on to 331, so ending at 329 shows that the title draws no rectangle in its first
  // two passes.
  EXPECT_EQ(logoPasses.back(), 329);
  const auto titlePasses = PassesOf("DrawImageAt", "img/titleBackground3.jpg");
  ASSERT_FALSE(titlePasses.empty());
  EXPECT_EQ(titlePasses.front(), 330);
}
