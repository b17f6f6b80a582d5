// The whole game through sorvanne-sim: a new game from the logo to the
// all-clear screen with the ship's shots, then back to the logo and into a
// second game.
//
// The game is deterministic for a given key script, so the test plays the
// same script several times: one run with sparse dumps finds where each boss
// falls, then short windows of calls and exact dumps are taken around every
// stage change. Only the passes the rules fix (logo, fade, stage start, the
// 200 frames of the clear sequence, the Enter pulses) are computed; the pass
// on which a boss falls is read from the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/e2e_passes.h"
#include "support/sim_runner.h"

namespace {

using namespace e2e;

constexpr int FirstEnter = 400;  // the title is up from pass 330
constexpr int EnterEvery = 100;  // Enter is pressed for one pass every 100 passes
constexpr int DiscoveryPasses = 34000;

// Z held from the title on, Enter for one pass every 100 passes (so each end
// screen shows for a while), one bomb in stage 1 and two in stage 2.
std::string GameKeys(int last) {
  std::string s = "331 " + std::to_string(last) + " Z\n";
  s += "1000 1000 X\n8000 8000 X\n8100 8100 X\n";
  for (int k = FirstEnter; k <= last; k += EnterEvery)
    s += std::to_string(k) + " " + std::to_string(k) + " Enter\n";
  return s;
}

// The first Enter pulse on or after `pass`.
int NextEnter(int pass) {
  if (pass <= FirstEnter) return FirstEnter;
  return (pass + EnterEvery - 1) / EnterEvery * EnterEvery;
}

// Files whose LoadImageFile succeeded in `pass`, each as often as it did.
std::multiset<std::string> ImagesLoaded(const Passes& run, int pass) {
  std::multiset<std::string> out;
  for (const auto& c : run.Calls(pass, "LoadImageFile"))
    if (c["result"].get<int>() >= 0) out.insert(c["path"].get<std::string>());
  return out;
}

// Each reload loads every file that loaded at start-up exactly once (start-up
// loads the ship's nine twice), so the platform's image count after a reload
// is the same after every reload and never above what start-up left.
void CheckReload(const Passes& run, int pass, const std::multiset<std::string>& startup) {
  std::set<std::string> distinct(startup.begin(), startup.end());
  std::multiset<std::string> expected(distinct.begin(), distinct.end());
  EXPECT_EQ(ImagesLoaded(run, pass), expected) << "reload in pass " << pass;
}

// Where one stage ended, found from the sparse dumps.
struct StageEnd {
  int stage = 0;
  int bossFall = -1;  // first pass with bossDefeated set
  int leave = -1;     // pass in which Enter leaves the end screen
};

// What the boss-defeat sequence and the end screen around it must show, from a
// run whose calls cover bossFall+199 .. leave+1 and whose dumps hold the passes
// named below.
void CheckStageEnd(const Passes& run, const StageEnd& end, int bossType,
                   const std::string& nextMusic) {
  const int b = end.bossFall, sw = b + 200, l = end.leave;
  const bool last = end.stage == 3;
  SCOPED_TRACE("end of stage " + std::to_string(end.stage) + ": boss falls at pass " + P(b) +
               ", Enter at " + P(l));

  // The clear sequence: 200 frames from the one that finds the boss dying.
  const json& before = run.Dump(b - 1);
  const json& first = run.Dump(b);
  EXPECT_EQ(before["bossDefeated"], 0);
  EXPECT_EQ(first["bossDefeated"], 1);
  EXPECT_EQ(first["bossDefeatedTimer"], 1);
  bool bossDying = false;
  for (const auto& e : first["enemies"])
    if (e["type"] == bossType && e["dying"] == 1) bossDying = true;
  EXPECT_TRUE(bossDying) << "no dying record of type " << bossType << " at pass " << b;
  EXPECT_EQ(run.Dump(sw - 1)["bossDefeatedTimer"], 200);
  EXPECT_TRUE(Drew(run, sw - 1, "img/clear.png", 260, 190, 1));
  EXPECT_FALSE(Drew(run, sw, "img/clear.png", 260, 190, 1));

  // The switch, in the 201st frame: the music, the scene, the stage counter.
  const json& atSwitch = run.Dump(sw);
  EXPECT_EQ(atSwitch["scene"], last ? 6 : 5);
  EXPECT_EQ(atSwitch["stage"], end.stage + 1);
  EXPECT_EQ(atSwitch["bossDefeated"], 0);
  EXPECT_EQ(atSwitch["bossDefeatedTimer"], 0);
  int halt = run.Order(sw, "HaltMusic"), start = run.Order(sw, "StartMusicFile");
  EXPECT_GE(halt, 0);
  EXPECT_GT(start, halt) << "the music is halted before orange_n.mid starts";
  EXPECT_EQ(MusicStarted(run, sw, sw), std::vector<std::string>{"orange_n.mid"});
  for (const auto& c : run.Calls(sw, "StartMusicFile")) EXPECT_EQ(c["mode"], 3);

  // The end screen, drawn from the next pass until Enter.
  EXPECT_EQ(run.Dump(l - 1)["scene"], last ? 6 : 5);
  for (int pass : {sw + 1, l - 1, l}) {
    if (last) {
      EXPECT_TRUE(Drew(run, pass, "img/s00176[1].jpg", 0, 0, 0)) << "pass " << pass;
      EXPECT_TRUE(Drew(run, pass, "img/allClear.png", 70, 150, 1)) << "pass " << pass;
      EXPECT_TRUE(Drew(run, pass, "img/nextMenu.png", 310, 20, 1)) << "pass " << pass;
    } else {
      EXPECT_TRUE(Drew(run, pass, "img/s00195[1].jpg", 0, 0, 0)) << "pass " << pass;
      EXPECT_TRUE(Drew(run, pass, "img/clear.png", 260, 200, 1)) << "pass " << pass;
      EXPECT_TRUE(Drew(run, pass, "img/nextStage.png", 300, 420, 1)) << "pass " << pass;
    }
    EXPECT_TRUE(run.Calls(pass, "DrawImageRotated").empty()) << "play drawn at pass " << pass;
  }
  EXPECT_TRUE(MusicStarted(run, sw + 1, l).empty()) << "orange_n.mid plays on the end screen";

  // Enter: music off, every image released and the tables reloaded in that pass.
  int haltAtLeave = run.Order(l, "HaltMusic"), del = run.Order(l, "DeleteAllImages"),
      load = run.Order(l, "LoadImageFile");
  EXPECT_GE(haltAtLeave, 0);
  EXPECT_GT(del, haltAtLeave);
  EXPECT_GT(load, del);
  EXPECT_EQ(run.Calls(l, "LoadImageFile").size(), 143u) << "134 table images and the ship's 9";
  EXPECT_TRUE(run.Calls(l, "LoadSoundFile").empty()) << "sounds are not reloaded";
  for (int pass : run.CallPasses())
    if (pass != l) {
      EXPECT_TRUE(run.Calls(pass, "LoadImageFile").empty()) << "pass " << pass;
    }

  const json& screen = run.Dump(l - 1);
  const json& left = run.Dump(l);
  EXPECT_EQ(left["scene"], last ? 0 : 2);
  EXPECT_EQ(left["player"]["frameCount"], 0);
  EXPECT_EQ(left["player"]["dead"], 0);
  EXPECT_EQ(left["player"]["hit"], 0);
  EXPECT_TRUE(left["playerShots"].empty());
  if (last) {
    // A new game: only its own values and the ship are reset.
    EXPECT_EQ(left["lives"], 6);
    EXPECT_EQ(left["bombs"], 3);
    EXPECT_EQ(left["stage"], 1);
    EXPECT_EQ(left["fadeCounter"], 0);
    EXPECT_EQ(left["cursor"], 0);
    EXPECT_EQ(left["confirmed"], 0);
    EXPECT_EQ(left["paused"], 0);
    EXPECT_EQ(left["cloudScroll"], 0);
  } else {
    EXPECT_EQ(left["lives"], screen["lives"]);
    EXPECT_EQ(left["bombs"], std::min(3, screen["bombs"].get<int>() + 1));
    EXPECT_EQ(left["stage"], end.stage + 1);
    EXPECT_EQ(left["cloudScroll"], screen["cloudScroll"]);

    // The stage start, one pass: its music, the ship placed, play from the next pass.
    const json& started = run.Dump(l + 1);
    EXPECT_EQ(started["scene"], 4);
    EXPECT_EQ(started["stageTimer"], 0);
    EXPECT_EQ(started["scrollY"], 0.0);
    EXPECT_EQ(started["bombTimer"], 0);
    EXPECT_EQ(started["player"]["x"], 300.0);
    EXPECT_EQ(started["player"]["y"], 400.0);
    EXPECT_EQ(started["cloudScroll"], screen["cloudScroll"]) << "cloudScroll is not reset";
    EXPECT_EQ(MusicStarted(run, l, l + 1), std::vector<std::string>{nextMusic});
    EXPECT_EQ(run.Calls(l + 1, "StartMusicFile").size(), 1u);
    EXPECT_EQ(run.Dump(l + 2)["stageTimer"], 1);

    // Nothing clears the enemy table on the way: what the last play frame left
    // is what the next stage starts with. (With this script the 200 frames of
    // the clear sequence outlast the boss's last bullets, so it is empty here.)
    EXPECT_EQ(started["enemies"], atSwitch["enemies"]);
  }
  EXPECT_EQ(left["enemies"], atSwitch["enemies"]);
}

}  // namespace

TEST(E2eFullGame, TwoGamesThroughAllThreeStages) {
  // Start-up and the way into stage 1: the passes are fixed by the rules.
  // The logo runs 329 passes; Enter on the title at pass 400 starts a 65-frame
  // fade, the 66th frame (465) moves to the stage start, 466 starts the stage,
  // 467 is the first play frame.
  SimRun openingRun = RunSimBinary(
      {"--frames", "470", "--keep-lives", "6", "--no-bullets", "--calls", "0:470", "--dump",
       DumpList({328, 329, 399, 400, 464, 465, 466, 467})},
      GameKeys(470));
  ASSERT_EQ(openingRun.exitCode, 0) << openingRun.errors;
  Passes opening(openingRun);
  EXPECT_EQ(openingRun.errors, "") << "with every data file present nothing is logged";
  std::multiset<std::string> startupImages = ImagesLoaded(opening, 0);
  EXPECT_EQ(opening.Calls(0, "LoadImageFile").size(), 152u)
      << "the ship's 9 twice (constructor and reset) and the 134 table images";
  {
    SCOPED_TRACE("opening");
    EXPECT_EQ(opening.Dump(328)["scene"], 0);
    EXPECT_EQ(opening.Dump(329)["scene"], 1);
    EXPECT_EQ(opening.Dump(399)["confirmed"], 0);
    EXPECT_EQ(opening.Dump(400)["confirmed"], 1);
    EXPECT_EQ(opening.Dump(464)["scene"], 1);
    EXPECT_EQ(opening.Dump(464)["fadeCounter"], 65);
    const json& toStart = opening.Dump(465);
    EXPECT_EQ(toStart["scene"], 2);
    EXPECT_EQ(toStart["cursor"], 0);
    EXPECT_EQ(toStart["confirmed"], 0);
    const json& started = opening.Dump(466);
    EXPECT_EQ(started["scene"], 4);
    EXPECT_EQ(started["stage"], 1);
    EXPECT_EQ(started["stageTimer"], 0);
    EXPECT_EQ(opening.Dump(467)["stageTimer"], 1);
    EXPECT_TRUE(MusicStarted(opening, 0, 465).empty()) << "logo and title have no music";
    EXPECT_EQ(MusicStarted(opening, 466, 466), std::vector<std::string>{"corona.mid"});
    auto tints = opening.Calls(464, "SetDrawTint");
    ASSERT_FALSE(tints.empty());
    EXPECT_EQ(tints.back()["r"], 0) << "the fade's last frame is black";
    tints = opening.Calls(465, "SetDrawTint");
    ASSERT_FALSE(tints.empty());
    EXPECT_EQ(tints.back()["r"], 256);
  }

  // The sparse run: where each boss falls and each screen is left.
  SimRun sparseRun = RunSimBinary({"--frames", P(DiscoveryPasses), "--keep-lives", "6",
                                   "--no-enemies", "--no-bullets", "--dump", "every:10"},
                                  GameKeys(DiscoveryPasses));
  ASSERT_EQ(sparseRun.exitCode, 0) << sparseRun.errors;
  Passes sparse(sparseRun);
  std::vector<StageEnd> ends;
  for (const auto& d : sparseRun.Dumps()) {
    if (d["scene"] != 4 || d["bossDefeated"] != 1) continue;
    int b = d["pass"].get<int>() - d["bossDefeatedTimer"].get<int>() + 1;
    if (!ends.empty() && ends.back().bossFall == b) continue;
    StageEnd e;
    e.stage = d["stage"];
    e.bossFall = b;
    e.leave = NextEnter(b + 201);
    ends.push_back(e);
    if (ends.size() == 3) break;
  }
  ASSERT_EQ(ends.size(), 3u) << "the first game did not reach the all-clear within "
                             << DiscoveryPasses << " passes";
  for (int s = 0; s < 3; ++s) ASSERT_EQ(ends[s].stage, s + 1);
  // The second game: logo from the pass after Enter, title 329 passes later.
  const int logo2 = ends[2].leave;
  const int enter2 = NextEnter(logo2 + 330);
  ASSERT_LE(enter2 + 70, DiscoveryPasses);
  {
    SCOPED_TRACE("sparse run");
    EXPECT_EQ(sparse.Dump(enter2 + 70)["scene"], 4) << "the second game is in play";
    EXPECT_EQ(sparse.Dump(enter2 + 70)["stage"], 1);
    // Three stage starts: the stage timer counts from the pass after each.
    for (int s = 0; s < 2; ++s) {
      const json& d = sparse.Dump(ends[s].leave + 10);
      EXPECT_EQ(d["stage"], s + 2);
      EXPECT_EQ(d["stageTimer"], 9) << "stage " << s + 2 << " starts in the pass after Enter";
    }
  }

  // Stage 1 to 2, stage 2 to 3: calls around each end, from the clear image's
  // last frame to the first play frame of the next stage.
  const char* const nextMusic[] = {"fortress.mid", "urfyla.mid"};
  for (int s = 0; s < 2; ++s) {
    const StageEnd& e = ends[s];
    const int b = e.bossFall, l = e.leave;
    SimRun raw = RunSimBinary({"--frames", P(l + 2), "--keep-lives", "6", "--no-bullets", "--calls",
                               P(b + 199) + ":" + P(l + 2), "--dump",
                               DumpList({b - 1, b, b + 199, b + 200, l - 1, l, l + 1, l + 2})},
                              GameKeys(l + 2));
    ASSERT_EQ(raw.exitCode, 0) << raw.errors;
    Passes run(raw);
    CheckStageEnd(run, e, 7 + s, nextMusic[s]);
    CheckReload(run, l, startupImages);
  }

  // Stage 3 to the all-clear screen, Enter back to the logo, and the second
  // game up to its first play frames.
  {
    const StageEnd& e = ends[2];
    const int b = e.bossFall, l = e.leave;
    SimRun raw = RunSimBinary({"--frames", P(enter2 + 68), "--keep-lives", "6", "--no-bullets",
                               "--calls", P(b + 199) + ":" + P(enter2 + 68), "--dump",
                               DumpList({b - 1, b, b + 199, b + 200, l - 1, l, l + 328, l + 329,
                                         enter2 + 64, enter2 + 65, enter2 + 66, enter2 + 67})},
                              GameKeys(enter2 + 68));
    ASSERT_EQ(raw.exitCode, 0) << raw.errors;
    Passes run(raw);
    CheckStageEnd(run, e, 9, "");
    CheckReload(run, l, startupImages);
    SCOPED_TRACE("second game: Enter on the all-clear screen at pass " + P(l));
    EXPECT_EQ(run.Dump(l + 328)["scene"], 0);
    EXPECT_EQ(run.Dump(l + 329)["scene"], 1) << "329 logo passes again";
    EXPECT_EQ(run.Dump(enter2 + 64)["scene"], 1);
    EXPECT_EQ(run.Dump(enter2 + 65)["scene"], 2);
    const json& started = run.Dump(enter2 + 66);
    EXPECT_EQ(started["scene"], 4);
    EXPECT_EQ(started["stage"], 1);
    EXPECT_EQ(started["stageTimer"], 0);
    EXPECT_EQ(started["lives"], 6);
    EXPECT_EQ(started["bombs"], 3);
    EXPECT_TRUE(MusicStarted(run, l + 1, enter2 + 65).empty());
    EXPECT_EQ(MusicStarted(run, enter2 + 66, enter2 + 66), std::vector<std::string>{"corona.mid"});
    EXPECT_EQ(run.Dump(enter2 + 67)["stageTimer"], 1);
    // Not even a new game clears the enemy table.
    EXPECT_EQ(started["enemies"], run.Dump(b + 200)["enemies"]);
  }
}
