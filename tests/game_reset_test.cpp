// ResetGame against a fresh process: a game played in this process, after
// whatever ran before it, prints exactly what the same game prints in a new
// sorvanne-sim process; and so does the same game again after ResetGame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "sim.h"
#include "support/game_test.h"
#include "support/sim_runner.h"

namespace {

// Title, play with fire, a bomb, a pause and the lives lost flying up into
// the waves, ending in the death sequence with the field full; the calls of
// start-up and the first play passes, and a dump every 10 passes.
const std::vector<std::string> simArgs = {"--frames", "1013",    "--dump",
                                          "every:10", "--calls", "0:430"};
const std::string keyScript =
    "330 330 Enter\n"
    "397 499 Up+Z\n"
    "420 420 X\n"
    "500 500 Escape\n"
    "530 530 Enter\n"
    "531 1013 Up+Z\n";

// The game played here as sorvanne-sim plays it: its printed lines.
std::vector<std::string> PlayHere() {
  sim::Options options;
  std::string error;
  EXPECT_TRUE(sim::ParseOptions(simArgs, options, error)) << error;
  EXPECT_TRUE(sim::ParseKeyScript(keyScript, "keys", options.keys, error)) << error;
  EXPECT_EQ(chdir(options.dataDir.c_str()), 0) << options.dataDir;
  std::ostringstream out;
  platform::UseHeadless(sim::MakeConfig(options, out));
  EXPECT_EQ(WinMain(), 0);
  sim::FlushCalls(options, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first line that differs, for a readable failure.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return "line " + std::to_string(i + 1) + ":\n  " + a[i] + "\n  " + b[i];
  return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

using GameReset = GameTest;

TEST_F(GameReset, GamePlayedHereMatchesAFreshProcessBeforeAndAfterAReset) {
  const SimRun fresh = RunSimBinary(simArgs, keyScript);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.errors;
  ASSERT_GT(fresh.rawLines.size(), 100u);

  const std::vector<std::string> first = PlayHere();
  EXPECT_TRUE(first == fresh.rawLines) << FirstDifference(first, fresh.rawLines);

  ResetGame();
  const std::vector<std::string> again = PlayHere();
  EXPECT_TRUE(again == fresh.rawLines) << FirstDifference(again, fresh.rawLines);
}

}  // namespace
