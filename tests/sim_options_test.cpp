// The sim's command line: dump lists, key scripts, options and bad usage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/keys.h"
#include "sim.h"
#include "support/files.h"
#include "support/sim_runner.h"

namespace {

// One row of the table below: text is parsed, then each pass in "in" must be selected and each
// pass in "out" must not be. Both lists are only samples, so a new row needs the passes just
// outside its ranges and steps in "out", as 399 and 461 stand for 400:460.
struct DumpListCase {
  const char* text;
  std::vector<int> in;
  std::vector<int> out;
};

// A range takes both its ends, and steps are counted from 0 rather than from pass 1, so every:25
// gives 25, 50, 75 and leaves out 1 and 26. Items joined by commas add up: every:3,every:5 holds
// 10 through the second item alone and 15 through both.
TEST(SimDumpList, FormsSelectTheirPasses) {
  const DumpListCase cases[] = {
      {"5,100", {5, 100}, {1, 4, 6, 99, 101}},
      {"400:460", {400, 401, 430, 460}, {399, 461}},
      {"7:7", {7}, {6, 8}},
      {"every:25", {25, 50, 75, 1000}, {1, 24, 26, 49}},
      {"every:1", {1, 2, 3}, {}},
      {"all", {1, 2, 999999}, {}},
      {"3,10:12,every:100", {3, 10, 11, 12, 100, 200}, {4, 9, 13, 99, 150}},
      {"every:3,every:5", {3, 5, 6, 10, 15}, {1, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sim::DumpList list;
    std::string error;
    // An assert, because Contains says nothing useful about a list that failed to parse. It leaves
    // the whole test, so the rows after a failing one are not tried.
    ASSERT_TRUE(sim::ParseDumpList(c.text, list, error)) << error;
    for (int p : c.in) EXPECT_TRUE(list.Contains(p)) << p;
    for (int p : c.out) EXPECT_FALSE(list.Contains(p)) << p;
  }
}

// An empty item is as bad as a wrong one, so "", "5,", ",5" and "5,,6" all fail. Ranges must start
// at 1 or later and may not fall: 0:4 and 3:2 are refused, though 7:7 is accepted above. Spaces,
// signs and capitals are refused too, and 99999999999 must be rejected rather than wrapped into a
// 32-bit int.
TEST(SimDumpList, BadItemsAreNamed) {
  const char* bad[] = {
      "",       "0",       "5,",       ",5", "5,,6",        "3:2", "0:4", "every:0",
      "every:", "every:x", "every:-2", "al", "ALL",         "5 ",  "-1",  "+3",
      "1:2:3",  "4:",      ":4",       "x",  "99999999999", "1e3"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    sim::DumpList list;
    std::string error;
    EXPECT_FALSE(sim::ParseDumpList(text, list, error));
    EXPECT_NE(error.find("bad dump item"), std::string::npos) << error;
  }
}

TEST(SimKeyScript, LinesHoldTheirKeysInTheirPasses) {
  const std::string text =
      "# title menu\n"
      "\n"
      "10 12 Down\n"
      "   11 11   Enter+Z # confirm and fire\n"
      "20 20 Escape+X+Up+Left+Right\n"
      "\t30\t30\tZ\r\n";
  sim::KeyScript script;
  std::string error;
  ASSERT_TRUE(sim::ParseKeyScript(text, "keys.txt", script, error)) << error;
  // Six lines give four entries: the comment line and the blank line leave none, and Enter+Z stays
  // one entry with two keys.
  ASSERT_EQ(script.size(), 4u);

  // One byte for each key code. FillKeys is given no length, so the array must keep its full 256
  // bytes.
  std::uint8_t keys[256];
  // Returns the codes held in a pass in rising order, since it walks the array from 0 up. The
  // expected lists below must therefore be sorted by key code, not by their order in the script.
  auto held = [&](int pass) {
    std::memset(keys, 7, sizeof keys);  // FillKeys must clear what it does not set
    sim::FillKeys(script, pass, keys);
    std::vector<int> codes;
    for (int i = 0; i < 256; ++i) {
      // A byte that FillKeys skipped still holds 7 and fails here; looking for 1 alone would let
      // it count as a key that is up.
      EXPECT_TRUE(keys[i] == 0 || keys[i] == 1) << i;
      if (keys[i] == 1) codes.push_back(i);
    }
    return codes;
  };
  EXPECT_EQ(held(9), std::vector<int>{});
  EXPECT_EQ(held(10), std::vector<int>{KeyDown});
  // Pass 11 lies in both 10..12 and 11..11, so the keys of the two entries are joined. The order
  // is by code: Enter 0x1C, Z 0x2C, Down 0xD0.
  EXPECT_EQ(held(11), (std::vector<int>{KeyEnter, KeyZ, KeyDown}));
  EXPECT_EQ(held(12), std::vector<int>{KeyDown});
  EXPECT_EQ(held(13), std::vector<int>{});
  EXPECT_EQ(held(20), (std::vector<int>{KeyEscape, KeyX, KeyUp, KeyLeft, KeyRight}));
  EXPECT_EQ(held(30), std::vector<int>{KeyZ});  // a CR line end is not part of the key
}

// The codes are written out as numbers, so this test does not follow along when a constant in
// shell/keys.h changes. An unknown or empty name gives -1, which lies outside the 0..255 of the
// key array.
TEST(SimKeyScript, KeyNamesAreTheGamesKeys) {
  EXPECT_EQ(sim::KeyCode("Escape"), 0x01);
  EXPECT_EQ(sim::KeyCode("Enter"), 0x1C);
  EXPECT_EQ(sim::KeyCode("Z"), 0x2C);
  EXPECT_EQ(sim::KeyCode("X"), 0x2D);
  EXPECT_EQ(sim::KeyCode("Up"), 0xC8);
  EXPECT_EQ(sim::KeyCode("Down"), 0xD0);
  EXPECT_EQ(sim::KeyCode("Left"), 0xCB);
  EXPECT_EQ(sim::KeyCode("Right"), 0xCD);
  EXPECT_EQ(sim::KeyCode("Space"), -1);
  EXPECT_EQ(sim::KeyCode(""), -1);
}

TEST(SimKeyScript, BadLinesAreNamedByNumber) {
  // The message must begin with "where", the script's name and line number, and hold "what"
  // anywhere in it.
  struct Case {
    const char* text;
    const char* where;
    const char* what;
  };
  const Case cases[] = {
      {"1 2\n", "k:1: ", "FIRST LAST KEY"},
      {"1 2 Z Z\n", "k:1: ", "FIRST LAST KEY"},
      {"# ok\n\n5\n", "k:3: ", "FIRST LAST KEY"},
      {"1 2 Space\n", "k:1: ", "unknown key \"Space\""},
      {"1 2 z\n", "k:1: ", "unknown key \"z\""},
      {"1 2 Z+\n", "k:1: ", "unknown key \"\""},
      {"1 2 +Z\n", "k:1: ", "unknown key \"\""},
      {"1 2 Z++X\n", "k:1: ", "unknown key \"\""},
      {"1 1 Z\n3 2 Z\n", "k:2: ", "1 <= FIRST <= LAST"},
      {"0 2 Z\n", "k:1: ", "1 <= FIRST <= LAST"},
      {"-1 2 Z\n", "k:1: ", "1 <= FIRST <= LAST"},
      {"a 2 Z\n", "k:1: ", "1 <= FIRST <= LAST"},
      {"1 2x Z\n", "k:1: ", "1 <= FIRST <= LAST"},
      {"1 99999999999 Z\n", "k:1: ", "1 <= FIRST <= LAST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sim::KeyScript script;
    std::string error;
    EXPECT_FALSE(sim::ParseKeyScript(c.text, "k", script, error));
    // With a start position of 0, rfind can only match at the very beginning, which makes this a
    // test of the prefix.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

// Takes the arguments by value, so a test can pass a braced list or a constant table row. No
// program name goes in front: the first element is already an option.
bool Parse(std::vector<std::string> args, sim::Options& o, std::string& error) {
  return sim::ParseOptions(args, o, error);
}

TEST(SimOptions, EveryOptionIsTaken) {
  sim::Options o;
  std::string error;
  // The values sit within the limits that BadUsageIsExplained tests from the other side: the seed
  // is the largest 32-bit unsigned number, and each pass named, up to 460, is within the 600
  // frames. The range of --calls may start at 0, while passes start at 1.
  ASSERT_TRUE(Parse({"--data",        "/tmp",          "--frames",
                     "600",           "--seed",        "4294967295",
                     "--dump",        "5,every:50",    "--dump",
                     "400:460",       "--calls",       "0:3",
                     "--screenshot",  "10:/tmp/a.png", "--screenshot",
                     "20:/tmp/b.png", "--keep-lives",  "6",
                     "--no-bullets",  "--no-enemies"},
                    o, error))
      << error;
  EXPECT_EQ(o.dataDir, "/tmp");
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_TRUE(o.dump.Contains(5));
  EXPECT_TRUE(o.dump.Contains(100));
  EXPECT_TRUE(o.dump.Contains(430));  // a second --dump adds to the first
  EXPECT_FALSE(o.dump.Contains(6));
  EXPECT_TRUE(o.logCalls);
  EXPECT_EQ(o.callsFirst, 0);
  EXPECT_EQ(o.callsLast, 3);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0], (std::pair<int, std::string>{10, "/tmp/a.png"}));
  EXPECT_EQ(o.screenshots[1], (std::pair<int, std::string>{20, "/tmp/b.png"}));
  EXPECT_EQ(o.keepLives, 6);
  EXPECT_TRUE(o.noBullets);
  EXPECT_TRUE(o.noEnemies);
}

TEST(SimOptions, DefaultsAreTheBuildsGameAndNothingExtra) {
  sim::Options o;
  std::string error;
  ASSERT_TRUE(Parse({"--frames", "1"}, o, error)) << error;
  // Comparing paths goes element by element without looking at the disk, so the build's folder has
  // its "." and ".." parts removed first.
  EXPECT_EQ(std::filesystem::path(o.dataDir),
            std::filesystem::path(SORVANNE_GAME_DIR).lexically_normal());
  EXPECT_EQ(o.seed, 1u);
  EXPECT_TRUE(o.dump.Empty());
  EXPECT_FALSE(o.logCalls);
  // -1 stands for an option that was not given. The command line cannot produce it, because
  // --keep-lives -1 is refused.
  EXPECT_EQ(o.keepLives, -1);
  EXPECT_TRUE(o.keys.empty());
}

// The sim changes into the data folder, so paths given relative to where it
// was started must be fixed first.
TEST(SimOptions, RelativePathsAreResolvedAgainstTheStartingFolder) {
  ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "sub");
  // Must come before the script is written and the options are parsed, since both use paths
  // relative to the current folder.
  scratch.Enter();
  std::ofstream("sub/keys.txt") << "3 4 Z\n";
  sim::Options o;
  std::string error;
  // The key script is named from the starting folder, not from the --data folder, and is already
  // read while parsing. The shots folder does not exist, and that is no error here: the screenshot
  // path is only made absolute.
  ASSERT_TRUE(Parse({"--data", "sub", "--frames", "5", "--keys", "sub/keys.txt", "--screenshot",
                     "2:shots/two.png"},
                    o, error))
      << error;
  EXPECT_EQ(o.dataDir, (dir / "sub").string());
  EXPECT_EQ(o.keysFile, (dir / "sub/keys.txt").string());
  ASSERT_EQ(o.keys.size(), 1u);
  EXPECT_EQ(o.keys[0].first, 3);
  ASSERT_EQ(o.screenshots.size(), 1u);
  EXPECT_EQ(o.screenshots[0].second, (dir / "shots/two.png").string());
}

// A key script is read whole before the run: anything but a regular file of
// bounded size could block the read, never end it, or pass for an empty script.
TEST(SimOptions, KeyScriptIsARegularFileOfBoundedSize) {
  ScratchFolder scratch;
  const std::filesystem::path& dir = scratch.path();
  std::filesystem::create_directories(dir / "folder");
  // Nothing ever opens the other end of the fifo, so an ordinary blocking open for reading would
  // hang the test instead of failing it.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string line = "1 2 Z\n";
  // Fills the file to exactly the limit: 6 bytes of line, the limit less 7 of #, and a line end.
  // With a limit of 100 that is 6 + 93 + 1. The filler is a comment, so the script still has one
  // entry.
  const std::string full = line + std::string(sim::MaxKeyScriptBytes - line.size() - 1, '#') + "\n";
  ASSERT_EQ(full.size(), sim::MaxKeyScriptBytes);
  std::ofstream(dir / "full.txt", std::ios::binary) << full;
  // One byte more than the limit, the smallest file that must be refused.
  std::ofstream(dir / "over.txt", std::ios::binary) << full << "\n";

  struct Case {
    std::filesystem::path file;
    std::string what;
  };
  const Case cases[] = {
      {dir / "folder", "is a folder, not a file"},
      {dir / "fifo", "is not a regular file"},
      {dir / "over.txt", "is larger than " + std::to_string(sim::MaxKeyScriptBytes) + " bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    sim::Options o;
    std::string error;
    EXPECT_FALSE(Parse({"--frames", "5", "--keys", c.file.string()}, o, error));
    EXPECT_NE(error.find("the key script \"" + c.file.string() + "\" " + c.what), std::string::npos)
        << error;
  }

  sim::Options o;
  std::string error;
  // A file of exactly the limit is accepted, so the limit itself is inclusive.
  EXPECT_TRUE(Parse({"--frames", "5", "--keys", (dir / "full.txt").string()}, o, error)) << error;
  ASSERT_EQ(o.keys.size(), 1u);
  EXPECT_EQ(o.keys[0].last, 2);
}

TEST(SimOptions, BadUsageIsExplained) {
  struct Case {
    std::vector<std::string> args;
    const char* what;
  };
  // A pass may equal --frames but not exceed it. In 2,4:6 the largest pass, 6, is the one named,
  // and every:6 fails with 5 frames because its first pass would already be too late. 3000000000
  // does not fit a signed 32-bit int, and 4294967296 is one past the largest seed.
  const Case cases[] = {
      {{}, "--frames N is required"},
      {{"--dump", "5"}, "--frames N is required"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames needs"},
      {{"--frames", "-3"}, "--frames needs"},
      {{"--frames", "ten"}, "--frames needs"},
      {{"--frames", "10x"}, "--frames needs"},
      {{"--frames", "3000000000"}, "--frames needs"},
      {{"--frames", "5", "--bogus"}, "unknown option \"--bogus\""},
      {{"--frames", "5", "extra"}, "unknown option \"extra\""},
      {{"--frames", "5", "--seed", "4294967296"}, "--seed needs"},
      {{"--frames", "5", "--seed", "-1"}, "--seed needs"},
      {{"--frames", "5", "--dump", "0"}, "bad dump item \"0\""},
      {{"--frames", "5", "--dump", "every:0"}, "bad dump item \"every:0\""},
      {{"--frames", "5", "--calls", "3:2"}, "--calls needs"},
      {{"--frames", "5", "--calls", "3"}, "--calls needs"},
      {{"--frames", "5", "--calls", "-1:2"}, "--calls needs"},
      {{"--frames", "5", "--screenshot", "3"}, "--screenshot needs"},
      {{"--frames", "5", "--screenshot", "3:"}, "--screenshot needs"},
      {{"--frames", "5", "--screenshot", "0:a.png"}, "--screenshot needs"},
      {{"--frames", "5", "--screenshot", "6:a.png"}, "beyond --frames 5"},
      {{"--frames", "5", "--dump", "6"}, "--dump pass 6 is beyond --frames 5"},
      {{"--frames", "5", "--dump", "2,4:6"}, "--dump pass 6 is beyond --frames 5"},
      {{"--frames", "5", "--dump", "every:6"}, "--dump every:6 is beyond --frames 5"},
      {{"--frames", "5", "--keep-lives", "-1"}, "--keep-lives needs"},
      {{"--frames", "5", "--keys", "/nonexistent/keys.txt"}, "cannot read the key script"},
      {{"--frames", "5", "--keys", "/dev/zero"}, "\"/dev/zero\" is not a regular file"},
      {{"--frames", "5", "--keys", "/"}, "\"/\" is a folder, not a file"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    sim::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error));
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
  }
}

// Bad usage stops the binary before the game starts: exit 2, the reason and
// the usage on stderr, nothing on stdout.
TEST(SimBinary, BadUsageExitsWithTwo) {
  // Here keys is the text of a script, not a path. The rows that expect a script error start at
  // the colon before the line number, because the table does not know the name of the file the
  // text ends up in.
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    const char* what;
  };
  const Case cases[] = {
      {{"--frames", "5", "--bogus"}, "", "unknown option \"--bogus\""},
      {{"--dump", "5"}, "", "--frames N is required"},
      {{"--frames", "5", "--dump", "5,,6"}, "", "bad dump item \"\""},
      {{"--frames", "5"}, "1 2 Z\n2 3 Jump\n", ":2: unknown key \"Jump\""},
      {{"--frames", "5"}, "1 2\n", ":1: expected \"FIRST LAST KEY"},
      {{"--frames", "5", "--dump", "4:6"}, "", "--dump pass 6 is beyond --frames 5"},
      {{"--frames", "5", "--keys", "/dev/zero"}, "", "\"/dev/zero\" is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimRun run = RunSimBinary(c.args, c.keys);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.rawLines.empty());
    EXPECT_NE(run.errors.find(c.what), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("usage: sorvanne-sim"), std::string::npos) << run.errors;
  }
}

TEST(SimBinary, MissingDataFolderExitsWithTwo) {
  // The other arguments are valid, so the data folder is the only reason left for the exit code.
  SimRun run = RunSimBinary({"--data", "/nonexistent/sorvanne-data", "--frames", "5"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.rawLines.empty());
  EXPECT_NE(run.errors.find("cannot enter the data folder"), std::string::npos) << run.errors;
}

TEST(SimBinary, HelpPrintsUsage) {
  // Help works without --frames, which is otherwise required, and goes to stdout with exit 0.
  SimRun run = RunSimBinary({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.rawLines.empty());
  EXPECT_EQ(run.rawLines[0].rfind("usage: sorvanne-sim", 0), 0u);
}

}  // namespace
