// The sim end to end: the real frame loop run headless, dumped as it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/files.h"
#include "support/sim_runner.h"

namespace {

// Every pass lasts 17 virtual ms; the meter first reads on pass 50.
TEST(SimRun, FrameRateReadsAfterFiftyPasses) {
  SimRun run = RunSimBinary({"--frames", "60", "--dump", "49,50"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Must hold before lines are indexed below; a missing dump would otherwise read past the end.
  ASSERT_EQ(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0]["pass"], 49);
  EXPECT_EQ(run.lines[0]["fpsValue"].get<double>(), 0.0);
  EXPECT_EQ(run.lines[1]["pass"], 50);
  // Fifty passes have 49 gaps between them: 49 * 17 = 833 ms, divided by 49.0 is 17.0 ms a pass,
  // and 1000 / 17.0 is about 58.82. The comparison is exact, so the 49.0 must stay a double to
  // keep the division out of integers.
  EXPECT_EQ(run.lines[1]["fpsValue"].get<double>(), 1000 / ((49 * 17) / 49.0));
  EXPECT_NEAR(run.lines[1]["fpsValue"].get<double>(), 58.8235, 1e-4);
  // The frame count starts again from 0 in the same pass that takes the reading.
  EXPECT_EQ(run.lines[1]["fpsFrames"], 0);
}

TEST(SimRun, DumpsFollowTheListInPassOrder) {
  struct Case {
    const char* list;
    std::vector<int> passes;
  };
  // The list only selects passes, so 10,1 still dumps 1 before 10. With 10 frames every:4 ends at
  // 8, since 12 is never reached.
  const Case cases[] = {
      {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"every:4", {4, 8}},
      {"3:5,9", {3, 4, 5, 9}},
      {"10,1", {1, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    SimRun run = RunSimBinary({"--frames", "10", "--dump", c.list});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<int> passes;
    for (const auto& d : run.Dumps()) passes.push_back(d["pass"]);
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(run.lines.size(), c.passes.size());  // nothing else on stdout
  }
}

TEST(SimRun, FirstPassShowsTheStartUpState) {
  SimRun run = RunSimBinary({"--frames", "1", "--dump", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Dump gives a null pointer when the pass has no dump, so it is checked before each use.
  const nlohmann::json* d = run.Dump(1);
  ASSERT_NE(d, nullptr);
  // Stage, lives, bombs and the ship already have their starting values while the scene is still
  // 0, before any game has been started.
  EXPECT_EQ((*d)["scene"], 0);
  EXPECT_EQ((*d)["stage"], 1);
  EXPECT_EQ((*d)["lives"], 6);
  EXPECT_EQ((*d)["bombs"], 3);
  EXPECT_EQ((*d)["scrollY"].get<double>(), 480.0);
  ASSERT_TRUE((*d)["player"].is_object());
  EXPECT_EQ((*d)["player"]["x"].get<double>(), 300.0);
  EXPECT_EQ((*d)["player"]["y"].get<double>(), 400.0);
  EXPECT_EQ((*d)["enemies"], nlohmann::json::array());
}

TEST(SimRun, KeepLivesTopsUpAfterEachPass) {
  // The 9 is above the 6 lives of the start, so the top-up shows; with 6 both passes would read
  // the same.
  SimRun run = RunSimBinary({"--frames", "3", "--dump", "all", "--keep-lives", "9"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_NE(run.Dump(1), nullptr);
  ASSERT_NE(run.Dump(2), nullptr);
  EXPECT_EQ((*run.Dump(1))["lives"], 6);  // the dump comes before the top-up
  EXPECT_EQ((*run.Dump(2))["lives"], 9);
}

TEST(SimRun, LeaveOutFlagsShapeTheDump) {
  SimRun run = RunSimBinary({"--frames", "2", "--dump", "2", "--no-enemies"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_NE(run.Dump(2), nullptr);
  // A part left out has no key at all. That differs from a part with nothing in it, which is an
  // empty array, as in the dump of pass 1 above.
  EXPECT_FALSE(run.Dump(2)->contains("enemies"));
  EXPECT_TRUE(run.Dump(2)->contains("playerShots"));
}

// In play, with enemies firing: the two dump shapes agree, and only what is
// in use is listed.
TEST(SimRun, PlayDumpsListWhatIsInUse) {
  // One pass of Enter on the title menu starts the game. The dump comes as late as pass 1700 so
  // that enemies are firing, and the raised lives keep the game going until then.
  const std::string keys = "340 340 Enter\n";
  std::vector<std::string> args = {"--frames", "1700", "--dump", "1700", "--keep-lives", "6"};
  SimRun full = RunSimBinary(args, keys);
  args.push_back("--no-bullets");
  // Same seed, same keys and same passes as the first run, so both dumps show the same moment and
  // can be compared entry by entry.
  SimRun counted = RunSimBinary(args, keys);
  ASSERT_EQ(full.exitCode, 0) << full.errors;
  ASSERT_EQ(counted.exitCode, 0) << counted.errors;
  ASSERT_NE(full.Dump(1700), nullptr);
  ASSERT_NE(counted.Dump(1700), nullptr);
  const auto& a = *full.Dump(1700);
  const auto& b = *counted.Dump(1700);
  EXPECT_EQ(a["scene"], 4);
  ASSERT_EQ(a["enemies"].size(), b["enemies"].size());
  int bullets = 0;
  for (std::size_t e = 0; e < a["enemies"].size(); ++e) {
    const auto& ea = a["enemies"][e];
    const auto& eb = b["enemies"][e];
    // An enemy that is no longer alive stays listed while it still has a group in use.
    EXPECT_TRUE(ea["alive"] == 1 || !ea["groups"].empty()) << ea["index"];
    EXPECT_EQ(ea["index"], eb["index"]);
    ASSERT_EQ(ea["groups"].size(), eb["groups"].size());
    for (std::size_t g = 0; g < ea["groups"].size(); ++g) {
      const auto& ga = ea["groups"][g];
      const auto& gb = eb["groups"][g];
      EXPECT_EQ(ga["inUse"], 1);
      EXPECT_EQ(ga["index"], gb["index"]);
      // With --no-bullets a group holds the number of its active bullets in place of the array, so
      // the number must equal the array's length.
      EXPECT_EQ(gb["activeBullets"], ga["bullets"].size());
      for (const auto& bullet : ga["bullets"]) EXPECT_EQ(bullet["active"], 1);
      bullets += int(ga["bullets"].size());
    }
  }
  EXPECT_GT(bullets, 0) << "no bullet in flight: the check above saw nothing";
}

// The title menu is up from pass 330; a Down press moves its cursor in the
// pass it is held.
TEST(SimRun, ScriptedKeysReachTheGame) {
  // Three dumps surround the press: before it the cursor is 0, in pass 340 it moves to 1, and in
  // 341 the key is up and the cursor stays, so one press moves it once.
  SimRun run = RunSimBinary({"--frames", "342", "--dump", "339:341"},
                            "# the logo takes 329 passes\n340 340 Down\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_NE(run.Dump(339), nullptr);
  ASSERT_NE(run.Dump(340), nullptr);
  ASSERT_NE(run.Dump(341), nullptr);
  EXPECT_EQ((*run.Dump(339))["scene"], 1);
  EXPECT_EQ((*run.Dump(339))["cursor"], 0);
  EXPECT_EQ((*run.Dump(340))["menuDownNow"], 1);
  EXPECT_EQ((*run.Dump(340))["cursor"], 1);
  EXPECT_EQ((*run.Dump(341))["menuDownNow"], 0);
  EXPECT_EQ((*run.Dump(341))["cursor"], 1);
}

TEST(SimRun, SameSeedSameRun) {
  std::vector<std::string> args = {"--frames", "40", "--dump", "every:10", "--seed", "99"};
  SimRun a = RunSimBinary(args);
  SimRun b = RunSimBinary(args);
  ASSERT_EQ(a.exitCode, 0) << a.errors;
  // Compares the raw text of the output, so even a change in how a number is printed counts as a
  // difference.
  EXPECT_EQ(a.rawLines, b.rawLines);
  EXPECT_EQ(a.lines.size(), 4u);
}

// A screenshot that cannot be written is named on stderr and fails the run
// with exit 2; the run itself goes on to its last pass.
TEST(SimRun, UnwritableScreenshotFailsTheRun) {
  ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "folder");
  const std::string cases[] = {
      (dir / "missing/two.png").string(),  // no such folder
      (dir / "folder").string(),           // a folder where the file would go
  };
  for (const auto& file : cases) {
    SCOPED_TRACE(file);
    // The screenshot of pass 1 can be written, the one of pass 2 cannot, and the dump of pass 3
    // proves that the run went on after the failure.
    SimRun run = RunSimBinary({"--frames", "3", "--screenshot", "1:" + (dir / "one.png").string(),
                               "--screenshot", "2:" + file, "--dump", "3"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("cannot write the screenshot \"" + file + "\""), std::string::npos)
        << run.errors;
    EXPECT_NE(run.Dump(3), nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "one.png"));
    // Without this the second case would find the file of the first and pass even if its own was
    // not written.
    std::filesystem::remove(dir / "one.png");
  }
}

// Paths given relative to where the sim starts still work after it has
// changed into the data folder.
TEST(SimRun, RelativePathsAreTheCallersOnes) {
  ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "out");
  scratch.Enter();
  std::ofstream("keys.txt") << "1 1 Z\n";
  // The game's folder as seen from the scratch folder, so that --data is relative too, like the
  // script and the screenshot.
  std::string data = std::filesystem::relative(SORVANNE_GAME_DIR, dir).string();
  SimRun run = RunSimBinary({"--data", data, "--frames", "3", "--keys", "keys.txt", "--screenshot",
                             "2:out/two.png", "--dump", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.Dump(3), nullptr);
  std::ifstream png(dir / "out/two.png", std::ios::binary);
  ASSERT_TRUE(png) << "no screenshot";
  // Zeroed first, so a file shorter than 8 bytes leaves zeros and fails the comparison with the
  // PNG signature. The array has no ending null, which is why the strings below are given their
  // length.
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(SORVANNE_GAME_DIR) / "out"));
}

}  // namespace
