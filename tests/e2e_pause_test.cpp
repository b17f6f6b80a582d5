// Pausing through sorvanne-sim: what stands still and what goes on behind
// the pause menu during play (with a bomb, explosions and bursts under way),
// during the boss warning and during the death sequence; and the two ends of
// the program from play: the pause menu's quit item and the window closing.
//
// Enter on the title's first pass (330) puts the first play frame at pass 397,
// so stage frame T runs in pass 397 + T plus the paused passes before it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e_passes.h"
#include "support/sim_runner.h"

namespace {

using namespace e2e;

constexpr int FirstPlay = 397;

std::string Hold(int first, int last, const std::string& keys) {
  return P(first) + " " + P(last) + " " + keys + "\n";
}
std::string Press(int pass, const std::string& keys) { return Hold(pass, pass, keys); }

int SoundStarts(const Passes& run, int pass, const std::string& file) {
  int n = 0;
  for (const auto& c : run.Calls(pass, "StartSound")) n += c["file"] == file;
  return n;
}

std::map<int, json> ByIndex(const json& list) {
  std::map<int, json> out;
  if (list.is_array())
    for (const auto& e : list) out[e["index"].get<int>()] = e;
  return out;
}

// The pause menu as drawn over a frozen field: the shade at alpha 150, the
// heading, item 0 plainly and item 1 at alpha 100 (the cursor on item 0).
void ExpectPauseMenuDrawn(const Passes& run, int pass) {
  auto shade = DrawsOf(run, pass, "img/black.png");
  ASSERT_EQ(shade.size(), 1u) << "pass " << pass;
  EXPECT_EQ(shade[0]["transparent"], 0);
  EXPECT_EQ(DrawsOf(run, pass, "img/itizi.png").size(), 1u) << "pass " << pass;
  EXPECT_EQ(DrawsOf(run, pass, "img/saikai.png").size(), 1u) << "pass " << pass;
  EXPECT_EQ(DrawsOf(run, pass, "img/modoru.png").size(), 1u) << "pass " << pass;
  bool shaded = false;
  for (const auto& c : run.Calls(pass, "SetBlendMode"))
    if (c["mode"] == 1 && c["value"] == 150) shaded = true;
  EXPECT_TRUE(shaded) << "pass " << pass;
}

}  // namespace

// A bomb at pass 1460 (frame F; stage frame 1063, while the enemies of frames
// 1000 and 1100 fire), the pause at F+30 with enemies exploding and bullets
// bursting, arrows held behind the menu, Enter on "resume" 40 passes on.
TEST(E2ePause, DuringPlayMovementStopsWhileExplosionsBurstsAndThunderGoOn) {
  const int bomb = 1460, pause = bomb + 30, resume = pause + 40;
  std::string keys = Press(330, "Enter") + Hold(331, resume + 10, "Z") + Press(bomb, "X") +
                     Press(pause, "Escape") + Hold(pause + 5, pause + 25, "Left") +
                     Press(resume, "Enter");
  const std::string dumps = DumpList({pause - 1, pause, pause + 1, pause + 2, pause + 10,
                                      pause + 20, resume - 1, resume, resume + 1});
  SimRun raw = RunSimBinary({"--frames", P(resume + 5), "--keep-lives", "6", "--calls",
                             P(pause) + ":" + P(resume + 1), "--dump", dumps},
                            keys);
  ASSERT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);

  const json& at = run.Dump(pause);
  EXPECT_EQ(run.Dump(pause - 1)["paused"], 0);
  ASSERT_EQ(at["paused"], 1);
  EXPECT_EQ(at["stageTimer"], pause - FirstPlay + 1) << "the Escape frame is counted";
  EXPECT_EQ(at["bombTimer"], 30);
  ExpectPauseMenuDrawn(run, pause);

  // What the test needs to be under way when the pause starts.
  int exploding = 0, bursting = 0;
  for (const auto& e : at["enemies"]) {
    exploding += e["alive"] == 1 && e["dying"] == 1;
    for (const auto& g : e["groups"])
      for (const auto& b : g["bullets"]) bursting += b["cancelled"] == 1;
  }
  ASSERT_GT(exploding, 0) << "no enemy explodes at the pause";
  ASSERT_GT(bursting, 0) << "no bullet bursts at the pause";

  const auto enemiesAt = ByIndex(at["enemies"]);
  for (int pass : {pause + 1, pause + 2, pause + 10, pause + 20, resume - 1, resume}) {
    SCOPED_TRACE("paused pass " + P(pass));
    const int k = pass - pause;
    const json& d = run.Dump(pass);
    EXPECT_EQ(d["paused"], pass == resume ? 0 : 1);
    // Stands still: the stage clock, the bomb, the scroll, the ship and its shots.
    EXPECT_EQ(d["stageTimer"], at["stageTimer"]);
    EXPECT_EQ(d["bombTimer"], at["bombTimer"]);
    EXPECT_EQ(d["bombs"], at["bombs"]);
    EXPECT_EQ(d["cloudScroll"], at["cloudScroll"]);
    EXPECT_EQ(d["player"]["x"], at["player"]["x"]);
    EXPECT_EQ(d["player"]["y"], at["player"]["y"]);
    EXPECT_EQ(d["player"]["frameCount"], at["player"]["frameCount"]);
    EXPECT_EQ(d["player"]["hitTimer"], at["player"]["hitTimer"]);
    EXPECT_EQ(d["playerShots"], at["playerShots"]);

    const auto enemies = ByIndex(d["enemies"]);
    for (const auto& [index, before] : enemiesAt) {
      auto it = enemies.find(index);
      if (before["alive"] == 1 && before["dying"] == 0) {
        // A live enemy is drawn where it was and neither moves nor ages.
        ASSERT_NE(it, enemies.end()) << "record " << index;
        const json& e = it->second;
        EXPECT_EQ(e["alive"], 1) << "record " << index;
        EXPECT_EQ(e["x"], before["x"]) << "record " << index;
        EXPECT_EQ(e["y"], before["y"]) << "record " << index;
        EXPECT_EQ(e["age"], before["age"]) << "record " << index;
        EXPECT_EQ(e["hp"], before["hp"]) << "record " << index;
      } else if (before["alive"] == 1 && it != enemies.end()) {
        // An explosion goes on, one step a pass, and ends during the pause.
        const int expected = before["explodeTimer"].get<int>() + k;
        const json& e = it->second;
        EXPECT_EQ(e["explodeTimer"], std::min(expected, 25)) << "record " << index;
        EXPECT_EQ(e["alive"], expected < 25 ? 1 : 0) << "record " << index;
      }
      // Groups: the clock stands still; bursts go on and end; emptied groups go.
      const auto groups = it == enemies.end() ? std::map<int, json>{}
                                              : ByIndex(it->second["groups"]);
      for (const auto& [gi, g0] : ByIndex(before["groups"])) {
        std::map<int, json> bulletsNow;
        auto git = groups.find(gi);
        if (git != groups.end()) {
          EXPECT_EQ(git->second["age"], g0["age"]) << "record " << index << " group " << gi;
          for (const auto& b : git->second["bullets"]) bulletsNow[b["k"].get<int>()] = b;
        }
        bool keepsOne = false;
        for (const auto& b0 : g0["bullets"]) {
          const int kb = b0["k"];
          auto bit = bulletsNow.find(kb);
          std::string where = "record " + std::to_string(index) + " group " + std::to_string(gi) +
                              " bullet " + std::to_string(kb);
          if (b0["cancelled"] == 0) {
            keepsOne = true;
            ASSERT_NE(bit, bulletsNow.end()) << where << " (flying)";
            EXPECT_EQ(bit->second["x"], b0["x"]) << where;
            EXPECT_EQ(bit->second["y"], b0["y"]) << where;
            EXPECT_EQ(bit->second["cancelled"], 0) << where << ": nothing cancels while paused";
          } else {
            const int frame = b0["burstFrame"].get<int>() + k;
            if (frame <= 16) {
              keepsOne = true;
              ASSERT_NE(bit, bulletsNow.end()) << where << " (bursting)";
              EXPECT_EQ(bit->second["burstFrame"], frame) << where;
              EXPECT_EQ(bit->second["x"], b0["x"]) << where;
            } else {
              EXPECT_EQ(bit, bulletsNow.end()) << where << " ended its burst";
            }
          }
        }
        if (!keepsOne) {
          EXPECT_EQ(git, groups.end())
              << "record " << index << " group " << gi << " is empty and released";
        }
      }
    }
  }
  // Every burst under way at the pause has ended 20 passes into it.
  for (const auto& e : run.Dump(pause + 20)["enemies"])
    for (const auto& g : e["groups"])
      for (const auto& b : g["bullets"]) EXPECT_EQ(b["cancelled"], 0);

  // Drawing goes on behind the menu: the frozen thunder image and its tick.
  for (int pass = pause + 1; pass <= resume; ++pass) {
    SCOPED_TRACE("paused pass " + P(pass));
    auto thunder = DrawsOf(run, pass, "img/thunder6.png");
    ASSERT_EQ(thunder.size(), 1u) << "bombTimer 30 shows thunder image 6";
    EXPECT_EQ(thunder[0]["x"], 140);
    EXPECT_EQ(thunder[0]["y"], 0);
    EXPECT_EQ(SoundStarts(run, pass, "sound/don19.wav"), 1) << "30 is a multiple of 5";
    ExpectPauseMenuDrawn(run, pass);
  }

  // Enter on "resume": paused clears in that pass, play goes on from the next.
  EXPECT_EQ(SoundStarts(run, resume, "sound/cursor02.wav"), 0) << "no sound on Enter here";
  const json& after = run.Dump(resume + 1);
  EXPECT_EQ(after["paused"], 0);
  EXPECT_EQ(after["stageTimer"], at["stageTimer"].get<int>() + 1);
  EXPECT_EQ(after["bombTimer"], 29);
  EXPECT_TRUE(DrawsOf(run, resume + 1, "img/black.png").empty());
}

// The pause falls on the warning's first frame (the alarm restarts on every
// paused frame) and again at warningTimer 30 (the banner holds at x 40).
TEST(E2ePause, DuringTheWarningTheBannerAndTimerHoldAndTheMusicStaysHalted) {
  const int warn = FirstPlay + 4000;  // stage 1's warning start
  const int resume1 = warn + 23, pause2 = resume1 + 29, resume2 = pause2 + 21;
  const int end = resume2 + (250 - 30);  // warningTimer reaches 250
  std::string keys = Press(330, "Enter") + Hold(331, end + 5, "Z") + Press(warn, "Escape") +
                     Press(resume1, "Enter") + Press(pause2, "Escape") + Press(resume2, "Enter");
  SimRun raw = RunSimBinary(
      {"--frames", P(end + 2), "--keep-lives", "6", "--no-enemies", "--no-bullets", "--calls",
       P(warn - 1) + ":" + P(end + 1), "--dump", P(warn - 1) + ":" + P(end + 1)},
      keys);
  ASSERT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);

  EXPECT_EQ(run.Dump(warn - 1)["warningOn"], 0);
  EXPECT_EQ(run.Dump(warn)["stageTimer"], 4001);
  auto banner = [&](int pass) {
    auto d = DrawsOf(run, pass, "img/warning.png");
    return d.size() == 1 && d[0]["y"] == 50 && d[0]["transparent"] == 1 ? d[0]["x"].get<int>()
                                                                        : -9999;
  };
  auto redTint = [&](int pass) {
    for (const auto& c : run.Calls(pass, "SetDrawTint"))
      if (c["r"] == 265 && c["g"] == 200 && c["b"] == 200) return true;
    return false;
  };
  for (int pass = warn; pass <= end; ++pass) {
    SCOPED_TRACE("pass " + P(pass));
    const json& d = run.Dump(pass);
    const bool pausedNow = (pass >= warn && pass < resume1) || (pass >= pause2 && pass < resume2);
    const bool frozen = (pass > warn && pass <= resume1) || (pass > pause2 && pass <= resume2);
    EXPECT_EQ(d["paused"], pausedNow ? 1 : 0);
    int t = pass <= resume1   ? 1
            : pass <= resume2 ? std::min(pass, pause2) - resume1 + 1
                              : pass - resume2 + 30;
    if (pass == end) {
      EXPECT_EQ(d["warningOn"], 0);
      EXPECT_EQ(d["warningTimer"], 0);
    } else {
      EXPECT_EQ(d["warningOn"], 1);
      EXPECT_EQ(d["warningTimer"], t);
      EXPECT_EQ(banner(pass), t < 55 ? 4 * t - 80 : t <= 160 ? 140 : 4 * t - 500);
      EXPECT_EQ(redTint(pass), t % 80 < 40);
    }
    if (frozen) {
      EXPECT_EQ(d["stageTimer"], run.Dump(pass - 1)["stageTimer"]);
    }
    // The banner halts the music on every play frame, paused or not.
    EXPECT_EQ(run.Calls(pass, "HaltMusic").size(), 1u);
    // The alarm starts at warningTimer 1, and again on each paused frame there.
    EXPECT_EQ(SoundStarts(run, pass, "sound/alarm01.wav"), t == 1 ? 1 : 0);
  }
  EXPECT_TRUE(MusicStarted(run, warn - 1, end - 1).empty()) << "the music stays halted";
  EXPECT_EQ(MusicStarted(run, end, end), std::vector<std::string>{"ecloud_s.mid"});
  auto tints = run.Calls(end, "SetDrawTint");
  ASSERT_FALSE(tints.empty());
  EXPECT_EQ(tints.back()["r"], 265);
  EXPECT_EQ(tints.back()["g"], 265);
}

// The ship flies into the first waves until its lives run out; the pause
// comes 50 passes into the death sequence and stays up: the sequence runs on
// and the game-over switch happens while paused; the new game clears it.
TEST(E2ePause, DuringTheDeathSequenceItRunsOnIntoTheGameOverScreen) {
  const std::string start = Press(330, "Enter") + Hold(FirstPlay, 3000, "Up");
  SimRun searchRun = RunSimBinary(
      {"--frames", "3000", "--no-enemies", "--no-bullets", "--dump", "every:10"}, start);
  ASSERT_EQ(searchRun.exitCode, 0) << searchRun.errors;
  const int fatal = FatalHitPass(searchRun);
  ASSERT_GT(fatal, 0) << "the ship kept a life through 3000 passes";

  const int pause = fatal + 50, sw = fatal + 203, enter = sw + 20;
  std::string keys = Press(330, "Enter") + Hold(FirstPlay, fatal + 10, "Up") +
                     Press(pause, "Escape") + Press(enter, "Enter");
  SimRun raw = RunSimBinary({"--frames", P(enter + 2), "--no-bullets", "--calls",
                             P(sw) + ":" + P(sw + 1), "--dump", P(pause - 1) + ":" + P(enter)},
                            keys);
  ASSERT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);
  SCOPED_TRACE("fatal hit at pass " + P(fatal));

  const json& at = run.Dump(pause);
  ASSERT_EQ(at["paused"], 1);
  EXPECT_EQ(at["player"]["dead"], 1);
  const auto enemiesAt = ByIndex(at["enemies"]);
  for (int pass = pause + 1; pass < sw; ++pass) {
    const json& d = run.Dump(pass);
    EXPECT_EQ(d["paused"], 1) << "pass " << pass;
    EXPECT_EQ(d["scene"], 4) << "pass " << pass;
    EXPECT_EQ(d["stageTimer"], at["stageTimer"]) << "pass " << pass;
    // The sequence counts on paused frames: deathTimer is m after pass fatal+1+m.
    EXPECT_EQ(d["player"]["deathTimer"], pass - fatal - 1) << "pass " << pass;
    for (const auto& e : d["enemies"]) {
      auto it = enemiesAt.find(e["index"].get<int>());
      if (it == enemiesAt.end() || it->second["dying"] == 1 || e["alive"] == 0) continue;
      EXPECT_EQ(e["x"], it->second["x"]) << "pass " << pass << " record " << e["index"];
      EXPECT_EQ(e["y"], it->second["y"]) << "pass " << pass << " record " << e["index"];
    }
  }
  const json& over = run.Dump(sw);
  EXPECT_EQ(over["scene"], 7);
  EXPECT_EQ(over["paused"], 1) << "the switch comes while the pause is up";
  EXPECT_TRUE(over["enemies"].empty()) << "wiped, and no stage step runs while paused";
  EXPECT_EQ(MusicStarted(run, sw, sw), std::vector<std::string>{"sotetsu.mid"});
  EXPECT_TRUE(DrawsOf(run, sw + 1, "img/black.png").empty()) << "no pause menu on this screen";
  EXPECT_EQ(DrawsOf(run, sw + 1, "img/gameOver.png").size(), 1u);
  EXPECT_EQ(run.Dump(enter - 1)["paused"], 1);
  EXPECT_EQ(run.Dump(enter)["scene"], 0);
  EXPECT_EQ(run.Dump(enter)["paused"], 0) << "a new game clears the pause";
}

// The cursor wraps in the pause menu (Down on item 1 gives item 0); Enter on
// item 1 shuts the library down in that pass and the program ends with 0.
TEST(E2ePause, QuitFromThePauseMenuEndsTheProgramWithZero) {
  const int pause = 500, quit = 508;
  std::string keys = Press(330, "Enter") + Press(pause, "Escape") + Press(502, "Down") +
                     Press(504, "Down") + Press(506, "Down") + Press(quit, "Enter");
  SimRun raw = RunSimBinary(
      {"--frames", "2000", "--calls", P(pause) + ":2000", "--dump", P(pause) + ":2000"}, keys);
  EXPECT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);
  const std::map<int, int> cursor = {{500, 0}, {501, 0}, {502, 1}, {503, 1},
                                     {504, 0}, {505, 0}, {506, 1}, {507, 1}};
  for (const auto& [pass, item] : cursor) {
    EXPECT_EQ(run.Dump(pass)["paused"], 1) << "pass " << pass;
    EXPECT_EQ(run.Dump(pass)["cursor"], item) << "pass " << pass;
  }
  for (int pass : {502, 504, 506}) EXPECT_EQ(SoundStarts(run, pass, "sound/pi77.wav"), 1);
  EXPECT_EQ(SoundStarts(run, quit, "sound/cursor02.wav"), 0);
  ASSERT_FALSE(run.Calls(quit, "LibraryShutdown").empty());
  for (const auto& c : raw.Calls()) EXPECT_LE(c["pass"].get<int>(), quit) << c["op"];
  for (const auto& d : raw.Dumps()) EXPECT_LE(d["pass"].get<int>(), quit);
  auto pumps = run.Calls(quit, "ProcessMessage");
  ASSERT_FALSE(pumps.empty());
  EXPECT_EQ(pumps.back()["result"], -1);
}

// The window closes during play: the pass ends, nothing after it runs, exit 0.
TEST(E2ePause, WindowClosedDuringPlayEndsTheProgramWithZero) {
  const int last = 600;
  SimRun raw = RunSimBinary({"--frames", P(last), "--calls", P(last) + ":" + P(last + 1), "--dump",
                             P(last - 1) + ":" + P(last)},
                            Press(330, "Enter") + Hold(331, 1000, "Z+Left"));
  EXPECT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);
  EXPECT_EQ(run.Dump(last)["scene"], 4);
  EXPECT_EQ(run.Dump(last)["stageTimer"], last - FirstPlay + 1);
  EXPECT_EQ(raw.Dumps().size(), 2u);
  auto pumps = run.Calls(last, "ProcessMessage");
  ASSERT_EQ(pumps.size(), 1u);
  EXPECT_EQ(pumps[0]["result"], -1);
  EXPECT_FALSE(run.Calls(last, "LibraryShutdown").empty());
  for (const auto& c : raw.Calls()) EXPECT_EQ(c["pass"], last) << c["op"];
}
