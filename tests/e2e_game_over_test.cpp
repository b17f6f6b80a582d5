// A game lost, through sorvanne-sim: the ship flies up into the first waves
// until its lives run out, the death sequence plays, the game-over screen
// comes with its music, and Enter starts a new game with its resets.
//
// A first run finds the pass of the fatal hit; everything after it is fixed
// by the rules and checked in a second run with the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_passes.h"
#include "support/sim_runner.h"

namespace {

using namespace e2e;

// Enter on the title's first pass (330): the fade ends at 395, the stage
// starts at 396, play from 397.
constexpr int FirstPlay = 397;
constexpr int SearchPasses = 3000;

// Up from the first play frame (the ship meets the waves at the top), one
// bomb early on so the new game's reset of the stock shows.
std::string LosingKeys(int upUntil) {
  return "330 330 Enter\n" + P(FirstPlay) + " " + P(upUntil) + " Up\n420 420 X\n";
}

// The files drawn rotated in `pass` whose name starts with `prefix`.
std::vector<std::string> RotatedFiles(const Passes& run, int pass, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& c : run.Calls(pass, "DrawImageRotated")) {
    std::string file = c["file"];
    if (file.rfind(prefix, 0) == 0) out.push_back(file);
  }
  return out;
}

}  // namespace

TEST(E2eGameOver, LivesRunOutThenEnterStartsANewGame) {
  // Sparse dumps are enough: from any pass of the death sequence, the
  // deathTimer tells how far back the fatal hit was.
  SimRun searchRun = RunSimBinary(
      {"--frames", P(SearchPasses), "--no-enemies", "--no-bullets", "--dump", "every:10"},
      LosingKeys(SearchPasses));
  ASSERT_EQ(searchRun.exitCode, 0) << searchRun.errors;
  const int fatal = FatalHitPass(searchRun);
  ASSERT_GT(fatal, 0) << "the ship kept a life through " << SearchPasses << " passes";

  const int h = fatal, sw = fatal + 203, enter = sw + 40, title = enter + 330;
  std::string keys = LosingKeys(sw) + P(enter) + " " + P(enter) + " Enter\n" + P(title) + " " +
                     P(title) + " Enter\n";
  const std::string dumps = DumpList({h - 1, h, h + 1, h + 2, sw - 1, sw, sw + 1, enter - 1, enter,
                                      enter + 328, enter + 329, title + 65, title + 66,
                                      title + 67});
  SimRun raw = RunSimBinary({"--frames", P(title + 70), "--no-bullets", "--calls",
                             P(h + 1) + ":" + P(title + 67), "--dump", dumps},
                            keys);
  ASSERT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);
  SCOPED_TRACE("fatal hit at pass " + P(h));

  // The last life goes; the death flag follows in the next frame.
  EXPECT_GE(run.Dump(h - 1)["lives"].get<int>(), 1);
  EXPECT_LE(run.Dump(h)["lives"].get<int>(), 0);
  EXPECT_EQ(run.Dump(h)["player"]["dead"], 0);
  EXPECT_EQ(run.Dump(h)["bombs"], 2) << "the early bomb took one";
  EXPECT_EQ(run.Dump(h + 1)["player"]["dead"], 1);
  EXPECT_EQ(run.Dump(h + 1)["player"]["deathTimer"], 0);
  EXPECT_EQ(RotatedFiles(run, h + 1, "img/player/player"),
            std::vector<std::string>{"img/player/player1.png"})
      << "the hit ship is drawn once more";
  EXPECT_EQ(run.Dump(h + 2)["player"]["deathTimer"], 1);

  // The explosion: two frames per image, 0..6, back to 4, up to 8, then none.
  const int images[13] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 5, 6, 7, 8};
  for (int k = 0; k < 30; ++k) {
    std::vector<std::string> expected;
    if (k / 2 < 13)
      expected.push_back("img/enemy/bigExplo" + std::to_string(images[k / 2]) + ".png");
    EXPECT_EQ(RotatedFiles(run, h + 2 + k, "img/enemy/bigExplo"), expected) << "deathTimer " << k;
    EXPECT_TRUE(RotatedFiles(run, h + 2 + k, "img/player/").empty()) << "deathTimer " << k;
  }

  // The switch on the sequence's 202nd frame: scene, wipe, music.
  EXPECT_EQ(run.Dump(sw - 1)["scene"], 4);
  const json& over = run.Dump(sw);
  EXPECT_EQ(over["scene"], 7);
  EXPECT_TRUE(over["enemies"].empty()) << over["enemies"];
  int halt = run.Order(sw, "HaltMusic"), start = run.Order(sw, "StartMusicFile");
  EXPECT_GE(halt, 0);
  EXPECT_GT(start, halt);
  EXPECT_EQ(MusicStarted(run, h, sw), std::vector<std::string>{"sotetsu.mid"});
  for (const auto& c : run.Calls(sw, "StartMusicFile")) EXPECT_EQ(c["mode"], 3);

  // The game-over screen until Enter.
  for (int pass : {sw + 1, enter - 1, enter}) {
    EXPECT_TRUE(Drew(run, pass, "img/s001[1].jpg", 0, 0, 0)) << "pass " << pass;
    EXPECT_TRUE(Drew(run, pass, "img/gameOver.png", 180, 200, 1)) << "pass " << pass;
    EXPECT_TRUE(Drew(run, pass, "img/nextMenu.png", 310, 20, 1)) << "pass " << pass;
    EXPECT_TRUE(run.Calls(pass, "DrawImageRotated").empty()) << "pass " << pass;
  }
  EXPECT_EQ(run.Dump(enter - 1)["scene"], 7);

  // Enter: a new game.
  const json& fresh = run.Dump(enter);
  EXPECT_EQ(fresh["scene"], 0);
  EXPECT_EQ(fresh["lives"], 6);
  EXPECT_EQ(fresh["bombs"], 3);
  EXPECT_EQ(fresh["stage"], 1);
  EXPECT_EQ(fresh["paused"], 0);
  EXPECT_EQ(fresh["cursor"], 0);
  EXPECT_EQ(fresh["confirmed"], 0);
  EXPECT_EQ(fresh["fadeCounter"], 0);
  EXPECT_EQ(fresh["cloudScroll"], 0);
  EXPECT_EQ(fresh["player"]["dead"], 0);
  EXPECT_EQ(fresh["player"]["deathTimer"], 0);
  EXPECT_EQ(fresh["player"]["hit"], 0);
  EXPECT_EQ(fresh["player"]["frameCount"], 0);
  int haltAtEnter = run.Order(enter, "HaltMusic"), del = run.Order(enter, "DeleteAllImages");
  EXPECT_GE(haltAtEnter, 0);
  EXPECT_GT(del, haltAtEnter);
  EXPECT_EQ(run.Calls(enter, "LoadImageFile").size(), 143u);
  for (const auto& c : run.Calls(enter, "LoadImageFile"))
    EXPECT_GE(c["result"].get<int>(), 0) << c["path"];

  // And it plays: logo, title, stage 1 with its music.
  EXPECT_EQ(run.Dump(enter + 328)["scene"], 0);
  EXPECT_EQ(run.Dump(enter + 329)["scene"], 1);
  EXPECT_EQ(run.Dump(title + 65)["scene"], 2);
  const json& started = run.Dump(title + 66);
  EXPECT_EQ(started["scene"], 4);
  EXPECT_EQ(started["stage"], 1);
  EXPECT_EQ(started["stageTimer"], 0);
  EXPECT_EQ(started["player"]["x"], 300.0);
  EXPECT_EQ(started["player"]["y"], 400.0);
  EXPECT_EQ(MusicStarted(run, sw + 1, title + 67), std::vector<std::string>{"corona.mid"});
  EXPECT_EQ(run.Calls(title + 66, "StartMusicFile").size(), 1u);
  const json& play = run.Dump(title + 67);
  EXPECT_EQ(play["stageTimer"], 1);
  EXPECT_EQ(play["lives"], 6);
  EXPECT_EQ(play["player"]["dead"], 0);
  EXPECT_EQ(RotatedFiles(run, title + 67, "img/player/player"),
            std::vector<std::string>{"img/player/player0.png"});
  EXPECT_TRUE(started["enemies"].empty()) << started["enemies"];
}

// A game lost on a frame of the stage-1 timeline that spawns an enemy: the
// spawn does not land in the wiped table, so the next game's stage 1 starts
// with an empty table and its own music. The death sequence counts on paused
// frames and the stage timer does not, so a pause during the sequence moves
// the switch onto the chosen timeline frame.
TEST(E2eGameOver, AGameLostOnASpawnFrameLeavesTheNextGameEmpty) {
  // The ship waits at the bottom a while, then flies up into the waves.
  const int upFrom = FirstPlay + 150;
  const std::string flyUp = "330 330 Enter\n" + P(upFrom) + " ";
  SimRun searchRun = RunSimBinary(
      {"--frames", P(SearchPasses), "--no-enemies", "--no-bullets", "--dump", "every:10"},
      flyUp + P(SearchPasses) + " Up\n");
  ASSERT_EQ(searchRun.exitCode, 0) << searchRun.errors;
  const int h = FatalHitPass(searchRun);
  ASSERT_GT(h, 0) << "the ship kept a life through " << SearchPasses << " passes";
  const int sw = h + 203;
  // The stage timer the switch's pass would see without a pause.
  const int unpaused = sw - FirstPlay;

  // Frames on which stage 1 spawns an ordinary enemy that swings in the field.
  int spawn = -1;
  for (int f = 640; f <= 790; f += 30)
    if (f < unpaused && unpaused - f <= 150) spawn = f;
  for (int f = 840; f <= 900; f += 20)
    if (f < unpaused && unpaused - f <= 150) spawn = f;
  ASSERT_GT(spawn, 0) << "no spawn frame within reach of stage timer " << unpaused;
  const int pauseAt = h + 5, resumeAt = pauseAt + (unpaused - spawn);
  ASSERT_LT(resumeAt, sw - 1);

  const int enter = sw + 40, title = enter + 330;
  const std::string keys = flyUp + P(h) + " Up\n" + P(pauseAt) + " " + P(pauseAt) + " Escape\n" +
                           P(resumeAt) + " " + P(resumeAt) + " Enter\n" + P(enter) + " " +
                           P(enter) + " Enter\n" + P(title) + " " + P(title) + " Enter\n";
  SimRun raw = RunSimBinary(
      {"--frames", P(title + 70), "--no-bullets", "--calls", P(sw) + ":" + P(title + 70), "--dump",
       DumpList({h, resumeAt - 1, resumeAt, sw - 1, sw, title + 66, title + 67, title + 70})},
      keys);
  ASSERT_EQ(raw.exitCode, 0) << raw.errors;
  Passes run(raw);
  SCOPED_TRACE("fatal hit at pass " + P(h) + ", switch on stage timer " + P(spawn));

  ASSERT_LE(run.Dump(h)["lives"].get<int>(), 0);
  EXPECT_EQ(run.Dump(resumeAt - 1)["paused"], 1);
  EXPECT_EQ(run.Dump(resumeAt)["paused"], 0);
  ASSERT_EQ(run.Dump(sw - 1)["scene"], 4);
  ASSERT_EQ(run.Dump(sw - 1)["stageTimer"], spawn) << "the switch's pass sees this timer";

  const json& over = run.Dump(sw);
  EXPECT_EQ(over["scene"], 7);
  EXPECT_TRUE(over["enemies"].empty()) << over["enemies"];
  EXPECT_EQ(MusicStarted(run, sw, sw), std::vector<std::string>{"sotetsu.mid"});

  const json& started = run.Dump(title + 66);
  ASSERT_EQ(started["scene"], 4);
  EXPECT_EQ(started["stage"], 1);
  EXPECT_TRUE(started["enemies"].empty()) << started["enemies"];
  EXPECT_TRUE(run.Dump(title + 67)["enemies"].empty()) << run.Dump(title + 67)["enemies"];
  EXPECT_EQ(run.Dump(title + 70)["warningOn"], 0);
  EXPECT_EQ(MusicStarted(run, sw + 1, title + 70), std::vector<std::string>{"corona.mid"});
  for (int pass = title + 67; pass <= title + 70; ++pass)
    EXPECT_TRUE(run.Calls(pass, "HaltMusic").empty()) << "pass " << pass;
}
