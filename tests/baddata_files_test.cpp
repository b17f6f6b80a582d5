// Missing and corrupt game data, played through sorvanne-sim: from an empty
// data folder, from copies of the generated folder with every file cut to
// half its size or to 10 bytes, and from copies with one damaged stage tune.
// The game starts, plays with Z held, loses its lives, shows the game-over
// screen, reloads on Enter and starts again, all without a crash, and the
// platform writes exactly one line on stderr for every failed load of every
// file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform_test_images.h"
#include "sim_runner.h"
#include "test_tunes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPasses = 2600;

enum class Damage { Missing, Intact, Half, TenBytes };

struct Case {
  const char* name;
  Damage damage;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// A temp folder holding the data as the case damages it; removed on destruction.
class DataFolder {
 public:
  explicit DataFolder(Damage damage) {
    std::string templ = (fs::temp_directory_path() / "sorvanne-baddata.XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return;
    path_ = templ;
    if (damage == Damage::Missing) return;
    fs::copy(SORVANNE_GAME_DIR, path_, fs::copy_options::recursive);
    if (damage == Damage::Intact) return;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      if (!entry.is_regular_file()) continue;
      auto size = entry.file_size();
      fs::resize_file(entry.path(), damage == Damage::Half ? size / 2 : std::min<std::uintmax_t>(size, 10));
    }
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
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

// Two games from the title: Enter on the title's first pass and every 100
// passes (harmless in play), Z from then on; every pass dumped.
SimRun PlayTwoGames(const std::string& folder) {
  std::string keys = "330 330 Enter\n331 " + std::to_string(kPasses) + " Z\n";
  for (int k = 400; k <= kPasses; k += 100)
    keys += std::to_string(k) + " " + std::to_string(k) + " Enter\n";
  return RunSimBinary({"--data", folder, "--frames", std::to_string(kPasses), "--calls", "0:0",
                       "--dump", "all", "--no-enemies", "--no-bullets"},
                      keys);
}

// What a run went through, from the dumps of every pass.
struct Journey {
  int gameOvers = 0, reloads = 0, warningEnds = 0, bossFalls = 0;
  int stageStarts[4] = {};  // by stage, 1 to 3
  int playingPasses = 0;    // passes of play in which the stage timer went on
};

Journey Follow(const SimRun& run) {
  Journey j;
  int prevScene = -1, prevWarning = 0, prevTimer = 0;
  for (const auto& d : run.Dumps()) {
    const int scene = d["scene"], warning = d["warningOn"], stage = d["stage"];
    const int timer = d["stageTimer"];
    if (scene == 7 && prevScene == 4) ++j.gameOvers;
    if ((scene == 0 && (prevScene == 6 || prevScene == 7)) || (scene == 2 && prevScene == 5))
      ++j.reloads;
    if (scene == 4 && timer == 0 && stage >= 1 && stage <= 3) ++j.stageStarts[stage];
    if (scene == 4 && prevScene == 4 && timer > prevTimer) ++j.playingPasses;
    if ((scene == 5 || scene == 6) && prevScene == 4) ++j.bossFalls;
    if (warning == 0 && prevWarning == 1) ++j.warningEnds;
    prevScene = scene;
    prevWarning = warning;
    prevTimer = timer;
  }
  return j;
}

// How often each tune was started, as the game starts them.
std::map<std::string, int> TuneStarts(const Journey& j) {
  return {{"corona.mid", j.stageStarts[1]}, {"fortress.mid", j.stageStarts[2]},
          {"urfyla.mid", j.stageStarts[3]}, {"sotetsu.mid", j.gameOvers},
          {"ecloud_s.mid", j.warningEnds},  {"orange_n.mid", j.bossFalls}};
}

}  // namespace

TEST_P(BadData, GamePlaysToGameOverAndLogsEveryFailedFileOnce) {
  DataFolder data(GetParam().damage);
  ASSERT_FALSE(data.path().empty());

  SimRun run = PlayTwoGames(data.path());
  ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
  ASSERT_EQ(run.Dumps().size(), static_cast<size_t>(kPasses));
  const Journey j = Follow(run);
  EXPECT_GE(j.gameOvers, 1) << "the game never reached its game-over screen";
  EXPECT_GE(j.reloads, 1) << "the game-over screen was never left";
  EXPECT_GE(j.stageStarts[1], 2) << "no second game started";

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
  // start-up; a tune once per start when it is missing, once in all when
  // it is damaged.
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
    expected[path] = n + (path.rfind("img/", 0) == 0 ? j.reloads : 0);
  const bool missing = GetParam().damage == Damage::Missing;
  for (const auto& [tune, starts] : TuneStarts(j))
    if (starts > 0) expected[tune] = missing ? starts : 1;
  if (!missing) {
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

namespace {

using test_tunes::Bytes;

// The stage-1 tune, damaged from the real one; the reason the game gives.
struct TuneCase {
  const char* name;
  Bytes (*damage)(const Bytes& real);
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const TuneCase& c) { return out << c.name; }

Bytes Head(const Bytes& real, std::size_t size) {
  return Bytes(real.begin(), real.begin() + static_cast<long>(std::min(size, real.size())));
}

const TuneCase kTuneCases[] = {
    {"RandomBytes", [](const Bytes&) { return test_tunes::NoiseBytes(3000); }, "not a MIDI file"},
    {"CutMidTrack", [](const Bytes& real) { return Head(real, real.size() * 3 / 5); }, "cut short"},
    {"HeaderAlone", [](const Bytes& real) { return Head(real, 14); }, "cut short"},
    {"ZeroLength", [](const Bytes&) { return Bytes{}; }, "file is empty"},
    {"ClaimsAllTracks",
     [](const Bytes& real) {
       Bytes tune = real;
       tune[10] = tune[11] = 0xFF;  // 65,535 tracks
       return tune;
     },
     "cut short"},
    {"HugeSysex",
     [](const Bytes&) {
       using namespace test_tunes;
       const Bytes sysex = {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0xF7};
       return Cat({Header(0, 1), Track(Cat({sysex, kNote, kEnd}))});
     },
     "cut short"},
    {"NoNotes",
     [](const Bytes&) {
       using namespace test_tunes;
       return Cat({Header(0, 1), Track(Cat({VarLen(1920), {0xFF, 0x2F, 0x00}}))});  // four beats
     },
     "no notes"},
};

class DamagedTune : public ::testing::TestWithParam<TuneCase> {};

}  // namespace

// The stage-1 tune is the first the game plays, at every game's start: a
// damaged one is named once with its reason, and both games play on in silence.
TEST_P(DamagedTune, IsReportedOnceAndTheGamesPlayOn) {
  DataFolder data(Damage::Intact);
  ASSERT_FALSE(data.path().empty());
  const std::string tune = data.path() + "/corona.mid";
  const Bytes real = test_files::ReadBytes(tune);
  ASSERT_GT(real.size(), 14u);
  test_files::WriteBytes(tune, GetParam().damage(real));

  SimRun run = PlayTwoGames(data.path());
  ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
  ASSERT_EQ(run.Dumps().size(), static_cast<size_t>(kPasses));
  const Journey j = Follow(run);
  EXPECT_GE(j.stageStarts[1], 2) << "no second game started";
  EXPECT_GE(j.gameOvers, 1) << "the game never reached its game-over screen";
  EXPECT_GE(j.playingPasses, 1000) << "play did not go on";
  EXPECT_EQ(run.errors,
            std::string("sorvanne: cannot play music \"corona.mid\": ") + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Stage1, DamagedTune, ::testing::ValuesIn(kTuneCases),
                         [](const auto& info) { return std::string(info.param.name); });
