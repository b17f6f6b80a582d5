// Missing and corrupt game data, played through sorvanne-sim: from an empty
// data folder, and from copies of the generated folder with every file cut to
// half its size or to 10 bytes. The game starts, plays with Z held, loses its
// lives, shows the game-over screen, reloads on Enter and starts again, all
// without a crash, and the platform writes exactly one line on stderr for
// every failed load of every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/sim_runner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPasses = 2600;

enum class Damage { Missing, Half, TenBytes };

struct Case {
  const char* name;
  Damage damage;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// A scratch folder holding the data as the case damages it.
class DamagedData {
 public:
  explicit DamagedData(Damage damage) {
    if (damage == Damage::Missing) return;
    fs::copy(SORVANNE_GAME_DIR, folder_.path(), fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path())) {
      if (!entry.is_regular_file()) continue;
      auto size = entry.file_size();
      fs::resize_file(entry.path(),
                      damage == Damage::Half ? size / 2 : std::min<std::uintmax_t>(size, 10));
    }
  }
  std::string path() const { return folder_.path().string(); }

 private:
  ScratchFolder folder_;
};

// The image and sound files of the generated data, as the game names them.
std::set<std::string> GeneratedFiles(const std::string& folder) {
  std::set<std::string> out;
  for (const char* sub : {"img", "sound"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder) / sub))
      if (entry.is_regular_file())
        out.insert(fs::relative(entry.path(), folder).generic_string());
  return out;
}

struct LogLine {
  std::string what;  // "load image", "load sound" or "play music"
  std::string file;
  std::string reason;
};

// Every stderr line must be one of the platform's failure lines.
std::vector<LogLine> ParseErrors(const std::string& text, std::vector<std::string>& strays) {
  static const std::regex line(
      R"re(sorvanne: cannot (load image|load sound|play music) "([^"]*)": (.+))re");
  std::vector<LogLine> out;
  std::istringstream in(text);
  for (std::string s; std::getline(in, s);) {
    std::smatch m;
    if (std::regex_match(s, m, line))
      out.push_back({m[1], m[2], m[3]});
    else
      strays.push_back(s);
  }
  return out;
}

class BadData : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(BadData, GamePlaysToGameOverAndLogsEveryFailedFileOnce) {
  DamagedData data(GetParam().damage);
  ASSERT_FALSE(data.path().empty());

  // Enter on the title's first pass and every 100 passes (harmless in play),
  // Z from then on.
  std::string keys = "330 330 Enter\n331 " + std::to_string(kPasses) + " Z\n";
  for (int k = 400; k <= kPasses; k += 100)
    keys += std::to_string(k) + " " + std::to_string(k) + " Enter\n";
  SimRun run = RunSimBinary({"--data", data.path(), "--frames", std::to_string(kPasses),
                             "--calls", "0:0", "--dump", "all", "--no-enemies", "--no-bullets"},
                            keys);
  ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);

  // What the run went through, from the dumps of every pass.
  int gameOvers = 0, reloads = 0, stage1Starts = 0, warningEnds = 0, bossFalls = 0;
  int prevScene = -1, prevWarning = 0;
  for (const auto& d : run.Dumps()) {
    const int scene = d["scene"], warning = d["warningOn"];
    if (scene == 7 && prevScene == 4) ++gameOvers;
    if ((scene == 0 && (prevScene == 6 || prevScene == 7)) || (scene == 2 && prevScene == 5))
      ++reloads;
    if (scene == 4 && d["stageTimer"] == 0 && d["stage"] == 1) ++stage1Starts;
    if ((scene == 5 || scene == 6) && prevScene == 4) ++bossFalls;
    if (warning == 0 && prevWarning == 1) ++warningEnds;
    prevScene = scene;
    prevWarning = warning;
  }
  ASSERT_EQ(run.Dumps().size(), static_cast<size_t>(kPasses));
  EXPECT_GE(gameOvers, 1) << "the game never reached its game-over screen";
  EXPECT_GE(reloads, 1) << "the game-over screen was never left";
  EXPECT_GE(stage1Starts, 2) << "no second game started";

  // The files the game tried at start-up: the ship's nine images twice (the
  // constructor and the reset), every other image and every sound once.
  std::map<std::string, int> tried;
  std::set<std::string> ship;
  for (const auto& c : run.Calls()) {
    if (c["op"] != "LoadImageFile" && c["op"] != "LoadSoundFile") continue;
    std::string path = c["path"];
    EXPECT_EQ(c["result"], -1) << path << " loaded although damaged";
    if (++tried[path] == 2) ship.insert(path);
  }
  EXPECT_EQ(tried.size(), 154u) << "143 images and 11 sounds";
  EXPECT_EQ(ship.size(), 9u);
  std::set<std::string> triedNames;
  for (const auto& [path, n] : tried) triedNames.insert(path);
  EXPECT_EQ(triedNames, GeneratedFiles(SORVANNE_GAME_DIR))
      << "the game loads exactly the files the generator writes";

  // One line per failed load: images again at each reload, sounds only at
  // start-up; a tune once per start when it is missing.
  std::vector<std::string> strays;
  std::map<std::string, int> lines;
  int outOfMemory = 0;
  std::string memoryExample;
  for (const auto& l : ParseErrors(run.errors, strays)) {
    ++lines[l.file];
    if (l.reason == "out of memory" && outOfMemory++ == 0) memoryExample = l.file;
  }
  EXPECT_TRUE(strays.empty()) << "stderr line that is not a failed load: " << strays.front();
  std::map<std::string, int> expected;
  for (const auto& [path, n] : tried)
    expected[path] = n + (path.rfind("img/", 0) == 0 ? reloads : 0);
  if (GetParam().damage == Damage::Missing) {
    // Nothing decodes a tune in headless mode, so only a missing one is reported.
    expected["corona.mid"] = stage1Starts;
    expected["sotetsu.mid"] = gameOvers;
    if (warningEnds > 0) expected["ecloud_s.mid"] = warningEnds;
    if (bossFalls > 0) expected["orange_n.mid"] = bossFalls;
  } else {
    for (const char* tune : {"corona.mid", "fortress.mid", "urfyla.mid", "ecloud_s.mid",
                             "orange_n.mid", "sotetsu.mid"})
      lines.erase(tune);
    // Small files cut short are not a lack of memory.
    EXPECT_EQ(outOfMemory, 0) << "lines blame memory for a truncated file, the first for "
                              << memoryExample;
  }
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, BadData,
                         ::testing::Values(Case{"Empty", Damage::Missing},
                                           Case{"EveryFileCutToHalf", Damage::Half},
                                           Case{"EveryFileCutToTenBytes", Damage::TenBytes}),
                         [](const auto& info) { return std::string(info.param.name); });
