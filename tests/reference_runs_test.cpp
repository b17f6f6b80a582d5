// Whole games held against their stored references (tests/reference): any
// change of play shows as the first pass, channel and fact where a run parts
// from what it did when the reference was made. See support/reference_run.h.
//
// After a change the game is meant to make, remake the references with
// scripts/update-references (SORVANNE_UPDATE_REFERENCES=1 on this binary) and
// commit their diff with the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "enemies/stage.h"
#include "support/game_test.h"
#include "support/reference_run.h"
#include "support/sim_runner.h"

namespace {

using reference::RunSpec;

bool Updating() {
  const char* v = std::getenv("SORVANNE_UPDATE_REFERENCES");
  return v != nullptr && *v != '\0' && std::string(v) != "0";
}

// Each run is replayed once per process: the coverage test reuses what the
// comparisons recorded when they run in the same process.
const reference::Recording& Recorded(const RunSpec& run) {
  static std::map<std::string, reference::Recording> recorded;
  auto it = recorded.find(run.name);
  if (it == recorded.end()) it = recorded.emplace(run.name, reference::Record(run)).first;
  return it->second;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

namespace reference {
// gtest names a run by its name in its messages.
void PrintTo(const RunSpec& run, std::ostream* out) { *out << run.name; }
}  // namespace reference

namespace {

class ReferenceRun : public GameTest, public ::testing::WithParamInterface<RunSpec> {};

TEST_P(ReferenceRun, MatchesItsReference) {
  const RunSpec& run = GetParam();
  const reference::Recording& now = Recorded(run);
  ASSERT_EQ(now.error, "");
  const std::string file = reference::Folder() + "/" + run.name + ".ref";
  const std::string text = reference::ToText(now.reference);
  if (Updating()) {
    if (ReadWhole(file) != text) {
      std::ofstream(file, std::ios::binary) << text;
      std::printf("wrote %s\n", file.c_str());
    }
    return;
  }
  reference::Reference stored;
  std::string error;
  ASSERT_TRUE(std::filesystem::exists(file))
      << file << " is missing; scripts/update-references makes it";
  ASSERT_TRUE(reference::Parse(ReadWhole(file), stored, error)) << file << ": " << error;
  const std::string diff = reference::Compare(run, stored, now.reference);
  if (!diff.empty())
    ADD_FAILURE() << diff
                  << "after a change the game is meant to make, remake the references with "
                     "scripts/update-references and commit their diff with the change";
}

std::string RunTestName(const ::testing::TestParamInfo<RunSpec>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Stored, ReferenceRun,
                         ::testing::ValuesIn(reference::ListRuns(reference::Folder())),
                         RunTestName);

using ReferenceRuns = GameTest;

// Between them the runs play every stage with its mid-boss, warning and boss,
// fire every pattern the scripts ask for and spawn every timeline row; this
// is computed from the runs themselves, so a changed key script cannot lose
// any of it unnoticed.
TEST_F(ReferenceRuns, TogetherReachEveryPartOfTheGame) {
  const auto runs = reference::ListRuns(reference::Folder());
  ASSERT_FALSE(runs.empty()) << "no run in " << reference::Folder();
  reference::Coverage all;
  for (const RunSpec& run : runs) {
    const reference::Recording& r = Recorded(run);
    ASSERT_EQ(r.error, "");
    all.Add(r.coverage);
  }
  const std::set<int> stages = {1, 2, 3};
  EXPECT_EQ(all.stagesPlayed, stages);
  EXPECT_EQ(all.midBossesMet, stages);
  EXPECT_EQ(all.warnings, stages);
  EXPECT_EQ(all.bossesMet, stages);
  EXPECT_EQ(all.bossesDefeated, stages);
  EXPECT_FALSE(all.midBossesDestroyed.empty()) << "no mid-boss is shot down";
  EXPECT_TRUE(all.bombWentOff);
  EXPECT_TRUE(all.shipDied);
  EXPECT_TRUE(all.newGameAfterGameOver);
  EXPECT_TRUE(all.pauseMenuResumed);
  EXPECT_TRUE(all.allClear);

  // Pattern 6 is the one no script asks for.
  std::set<int> patterns;
  for (int p = 1; p <= 27; ++p)
    if (p != 6) patterns.insert(p);
  EXPECT_EQ(all.patternsFired, patterns);

  for (int s = 1; s <= 3; ++s) {
    for (const TimelineRow& row : StageTimeline(s)) {
      for (int f = row.first; f <= row.last; f += row.step) {
        if (row.type == WarningStart) {
          EXPECT_TRUE(all.warningFrames.count({s, f})) << "stage " << s << ": no warning at " << f;
        } else {
          EXPECT_TRUE(all.spawns.count({s, f, row.type, row.movePattern, row.x, row.y}))
              << "stage " << s << ": the row of frame " << f << " (type " << row.type << " at "
              << row.x << ", " << row.y << ") never spawned";
        }
      }
    }
  }
}

// The runs are replayed in this process, after whatever ran before; that
// must be the sim's own run in a fresh process, dump for dump and call for call.
TEST_F(ReferenceRuns, ReplayHereIsTheSimsRun) {
  const auto runs = reference::ListRuns(reference::Folder());
  auto run = std::find_if(runs.begin(), runs.end(),
                          [](const RunSpec& r) { return r.name == "menus-and-a-lost-game"; });
  ASSERT_NE(run, runs.end());
  // The menus, a bomb and a pause, and the ship's last life.
  const std::vector<std::string> look = {"--frames",          "1760",    "--dump",
                                         "every:3,1500:1560", "--calls", "680:780"};
  std::string error;
  const std::string here = reference::SimOutput(*run, look, error);
  ASSERT_EQ(error, "");
  std::vector<std::string> args = run->simArgs;
  args.insert(args.end(), look.begin(), look.end());
  const SimRun sim = RunSimBinary(args);
  ASSERT_EQ(sim.exitCode, 0) << sim.errors;
  std::istringstream lines(here);
  std::size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    ASSERT_LT(n, sim.rawLines.size()) << "the replay here prints more than the sim";
    ASSERT_EQ(line, sim.rawLines[n]) << "line " << n + 1;
  }
  EXPECT_EQ(n, sim.rawLines.size());
  EXPECT_GT(n, 1000u);
}

}  // namespace
