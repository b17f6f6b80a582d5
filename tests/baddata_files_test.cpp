// Missing and corrupt game data, played through sorvanne-sim: from an empty
// data folder, from copies of the generated folder with every file cut to
// half its size or to 10 bytes, from a copy where some files are replaced
// by what no loader may take (a folder, a FIFO, a file beyond the size limit,
// a picture whose chunk claims 2 GB) or by a valid picture holding 700 MB of
// compressed text, and from copies with one damaged stage tune. The game
// starts, plays with Z held, loses its lives, shows the game-over screen,
// reloads on Enter and starts again, all without a crash or a rise in memory,
// and the platform writes exactly one line on stderr for every failed load of
// every file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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
#include "support/tunes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int PlayPasses = 2600;
// Far above the game's own peak (35 MB, 180 MB under the sanitizers), below
// what any replaced file would cost taken at its word (700 MB to 2 GB).
constexpr long PeakMemoryKb = 512 * 1024;

enum class Damage { Missing, Intact, Half, TenBytes, Replaced };

// What a file of the Replaced case becomes.
enum class Bad { Folder, Fifo, DeviceLink, BeyondLimit, TextClaim, ZtxtClaim, SlowWave, TextBomb };

struct Replacement {
  const char* file;
  Bad bad;
  const char* reason;  // the reason its failure line gives; null: it still loads
};

constexpr Replacement replacements[] = {
    {"img/gameOver.png", Bad::Folder, "is a folder, not a file"},
    {"sound/pi77.wav", Bad::Folder, "is a folder, not a file"},
    {"corona.mid", Bad::Folder, "is a folder, not a file"},
    {"sound/bom.wav", Bad::Fifo, "not a regular file"},
    {"sotetsu.mid", Bad::Fifo, "not a regular file"},
    {"img/kumo.jpg", Bad::DeviceLink, "not a regular file"},
    {"img/background0.png", Bad::BeyondLimit, "larger than 8 MB"},
    {"img/player/player0.png", Bad::TextClaim, "file is truncated"},
    {"img/logo.png", Bad::ZtxtClaim, "file is truncated"},
    {"sound/shoot2.wav", Bad::SlowWave, "longer than 10 seconds"},
    {"img/black.png", Bad::TextBomb, nullptr},
};

const Replacement* ReplacementOf(const std::string& file) {
  for (const Replacement& r : replacements)
    if (file == r.file) return &r;
  return nullptr;
}

void PutBe32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int shift = 24; shift >= 0; shift -= 8) v.push_back(std::uint8_t(x >> shift));
}

// A PNG chunk of `type` holding `data`, at `at` in `v`.
void InsertChunk(std::vector<std::uint8_t>& v, std::size_t at, const char* type,
                 const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk;
  PutBe32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  PutBe32(chunk, static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
  v.insert(v.begin() + static_cast<long>(std::min(at, v.size())), chunk.begin(), chunk.end());
}

// A valid 1 x 1 picture's header, then a chunk of `type` claiming 0x7fffffff
// bytes of which 4 follow: 45 bytes.
std::vector<std::uint8_t> ChunkClaimPng(const char* type) {
  std::vector<std::uint8_t> v{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  InsertChunk(v, v.size(), "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0});
  PutBe32(v, 0x7fffffff);
  v.insert(v.end(), type, type + 4);
  v.insert(v.end(), {'k', 0, 0, 0});
  return v;
}

// The picture with 100 zTXt chunks after its header, each 7 KB inflating to
// 7 MB of text, within libpng's own bound on a chunk.
std::vector<std::uint8_t> TextBombPng(std::vector<std::uint8_t> png) {
  std::vector<std::uint8_t> text(7u << 20, 'a');
  uLongf packedSize = compressBound(uLong(text.size()));
  std::vector<std::uint8_t> data{'k', 0, 0};
  data.resize(data.size() + packedSize);
  compress2(data.data() + 3, &packedSize, text.data(), uLong(text.size()), 9);
  data.resize(3 + packedSize);
  for (int i = 0; i < 100; ++i) InsertChunk(png, 33, "zTXt", data);  // after the signature and IHDR
  return png;
}

void Replace(const fs::path& file, Bad bad) {
  std::error_code ignored;
  if (bad != Bad::BeyondLimit && bad != Bad::TextBomb) fs::remove(file, ignored);
  switch (bad) {
    case Bad::Folder: fs::create_directory(file); break;
    case Bad::Fifo: mkfifo(file.c_str(), 0644); break;
    case Bad::DeviceLink: fs::create_symlink("/dev/null", file); break;
    case Bad::BeyondLimit:
      // The valid picture, then sparse junk to 1 GB: read whole, it would
      // cost more than the memory bound.
      fs::resize_file(file, std::uintmax_t(1) << 30);
      break;
    case Bad::TextClaim: WriteBytes(file, ChunkClaimPng("tEXt")); break;
    case Bad::ZtxtClaim: WriteBytes(file, ChunkClaimPng("zTXt")); break;
    case Bad::SlowWave:
      // Eleven seconds at one sample a second: the mixer would make 1.9 MB of
      // every byte.
      WriteBytes(file, WaveBytes(1, 1, 8, 11));
      break;
    case Bad::TextBomb: WriteBytes(file, TextBombPng(ReadBytes(file))); break;
  }
}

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
    if (damage == Damage::Replaced) {
      for (const Replacement& r : replacements) Replace(folder_.path() / r.file, r.bad);
      return;
    }
    if (damage == Damage::Intact) return;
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
      if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), folder).generic_string());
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
  std::string keys = "330 330 Enter\n331 " + std::to_string(PlayPasses) + " Z\n";
  for (int k = 400; k <= PlayPasses; k += 100)
    keys += std::to_string(k) + " " + std::to_string(k) + " Enter\n";
  return RunSimBinary({"--data", folder, "--frames", std::to_string(PlayPasses), "--calls", "0:0",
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
  DamagedData data(GetParam().damage);
  ASSERT_FALSE(data.path().empty());

  SimRun run = PlayTwoGames(data.path());
  ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
  EXPECT_LT(run.peakMemoryKb, PeakMemoryKb) << "the damaged data cost memory";
  const Damage damage = GetParam().damage;
  auto damaged = [&](const std::string& file) {
    const Replacement* r = ReplacementOf(file);
    return damage != Damage::Replaced || (r && r->reason);
  };

  ASSERT_EQ(run.Dumps().size(), static_cast<size_t>(PlayPasses));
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
    if (damaged(path)) {
      EXPECT_EQ(c["result"], -1) << path << " loaded although damaged";
    } else {
      EXPECT_GE(c["result"], 0) << path << " failed although intact";
    }
    if (++tried[path] == 2) ship.insert(path);
  }
  EXPECT_EQ(tried.size(), 154u) << "143 images and 11 sounds";
  EXPECT_EQ(ship.size(), 9u);
  std::set<std::string> triedNames;
  for (const auto& [path, n] : tried) triedNames.insert(path);
  EXPECT_EQ(triedNames, GeneratedFiles(SORVANNE_GAME_DIR))
      << "the game loads exactly the files the generator writes";

  // One line per failed load: images again at each reload, sounds only at
  // start-up; a tune once per start when it cannot be opened, once in all
  // when it is damaged.
  std::vector<std::string> strays;
  std::map<std::string, int> lines;
  int outOfMemory = 0;
  std::string memoryExample;
  for (const auto& l : ParseErrors(run.errors, strays)) {
    ++lines[l.file];
    if (l.reason == "out of memory" && outOfMemory++ == 0) memoryExample = l.file;
    const Replacement* r = ReplacementOf(l.file);
    if (damage == Damage::Replaced && r && r->reason) {
      EXPECT_EQ(l.reason, r->reason) << l.file;
    }
  }
  EXPECT_TRUE(strays.empty()) << "stderr line that is not a failed load: " << strays.front();
  std::map<std::string, int> expected;
  for (const auto& [path, n] : tried)
    if (damaged(path)) expected[path] = n + (path.rfind("img/", 0) == 0 ? j.reloads : 0);
  const bool unopenable = damage == Damage::Missing || damage == Damage::Replaced;
  for (const auto& [tune, starts] : TuneStarts(j))
    if (starts > 0 && damaged(tune)) expected[tune] = unopenable ? starts : 1;
  if (damage == Damage::Half || damage == Damage::TenBytes) {
    // Small files cut short are not a lack of memory.
    EXPECT_EQ(outOfMemory, 0) << "lines blame memory for a truncated file, the first for "
                              << memoryExample;
  }
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, BadData,
                         ::testing::Values(Case{"Empty", Damage::Missing},
                                           Case{"EveryFileCutToHalf", Damage::Half},
                                           Case{"EveryFileCutToTenBytes", Damage::TenBytes},
                                           Case{"SomeFilesNoLoaderMayTake", Damage::Replaced}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

using test_tunes::Bytes;

// The stage-1 tune, damaged from the real one; the reason the game gives.
// A tune refused unread is named at every start, as a missing one.
struct TuneCase {
  const char* name;
  Bytes (*damage)(const Bytes& real);
  const char* reason;
  bool eachStart = false;
};

std::ostream& operator<<(std::ostream& out, const TuneCase& c) { return out << c.name; }

Bytes Head(const Bytes& real, std::size_t size) {
  return Bytes(real.begin(), real.begin() + static_cast<long>(std::min(size, real.size())));
}

const TuneCase tuneCases[] = {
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
       return Cat({Header(0, 1), Track(Cat({sysex, oneNote, endOfTrack}))});
     },
     "cut short"},
    {"NoNotes",
     [](const Bytes&) {
       using namespace test_tunes;
       return Cat({Header(0, 1), Track(Cat({VarLen(1920), {0xFF, 0x2F, 0x00}}))});  // four beats
     },
     "no notes"},
    // Tunes the synthesizer's player froze or flooded on.
    {"EndAtTick2To32", [](const Bytes&) { return test_tunes::FarEndTune(); },
     "a track ends too late to play"},
    {"ThousandNoteOns", [](const Bytes&) { return test_tunes::NoteStormTune(1000); },
     "too many notes of one key at one time"},
    {"HundredThousandNoteOns", [](const Bytes&) { return test_tunes::NoteStormTune(100000); },
     "too many notes of one key at one time"},
    {"OneTickOfProgramChanges",
     [](const Bytes&) { return test_tunes::ProgramChangeTune(1000, 32767, 1); },
     "too many events at one time"},
    {"EightMegabytesOfProgramChanges",
     [](const Bytes&) { return test_tunes::ProgramChangeTune(4000000); }, "larger than 1 MB", true},
};

class DamagedTune : public ::testing::TestWithParam<TuneCase> {};

}  // namespace

// The stage-1 tune is the first the game plays, at every game's start: a
// damaged one is named once with its reason, and both games play on in silence.
TEST_P(DamagedTune, IsReportedOnceAndTheGamesPlayOn) {
  DamagedData data(Damage::Intact);
  ASSERT_FALSE(data.path().empty());
  const std::string tune = data.path() + "/corona.mid";
  const Bytes real = ReadBytes(tune);
  ASSERT_GT(real.size(), 14u);
  WriteBytes(tune, GetParam().damage(real));

  SimRun run = PlayTwoGames(data.path());
  ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 2000);
  ASSERT_EQ(run.Dumps().size(), static_cast<size_t>(PlayPasses));
  const Journey j = Follow(run);
  EXPECT_GE(j.stageStarts[1], 2) << "no second game started";
  EXPECT_GE(j.gameOvers, 1) << "the game never reached its game-over screen";
  EXPECT_GE(j.playingPasses, 1000) << "play did not go on";
  std::string line = std::string("sorvanne: cannot play music \"corona.mid\": ") +
                     GetParam().reason + "\n";
  std::string expected = line;
  for (int i = 1; GetParam().eachStart && i < j.stageStarts[1]; ++i) expected += line;
  EXPECT_EQ(run.errors, expected);
}

INSTANTIATE_TEST_SUITE_P(Stage1, DamagedTune, ::testing::ValuesIn(tuneCases),
                         [](const auto& info) { return std::string(info.param.name); });
