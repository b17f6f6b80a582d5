// The road from the fatal hit to the game-over screen through whole play
// frames: the frame that sets the death flag, the sequence behind a pause,
// and a ship reset with no lives left.
#include "bullets/shot_group.h"
#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "support/enemy_table.h"
#include "support/shell_fixture.h"

namespace {

class DeathTimingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene = ScenePlay;
    stage = 0;  // no timeline: nothing spawns behind the test's back
    stageTimer = 1000;
    paused = 0;
    cursor = 0;
    confirmed = 0;
  }

  // One bullet of a gone enemy's group (pattern 0 runs nothing), resting on the ship.
  static void PlaceBulletOnShip() {
    RequestGroup(1, 0, 0, 0).age = 10;
    PlaceBullet(1, 0, 0, player->x, player->y);
  }
};

bool ShipDrawnInPass(int pass) {
  for (const auto& c : CallsOfPass("DrawImageRotated", pass)) {
    const std::string file = TextArg(c, "file");
    if (file == "img/player/player0.png" || file == "img/player/player1.png") return true;
  }
  return false;
}

struct PauseCase {
  const char* name;
  int escapeAt;  // frame after the hit on which Escape is pressed, -1 none
  int enterAt;   // frame after the hit on which Enter resumes, -1 never
  int deadFrom;  // first frame after the hit that ends with the death flag set
  int switchAt;  // frame after the hit that ends in the game-over scene
  int pausedAtSwitch;
};

}  // namespace

// Counted from frame H, the frame whose bullet test takes the last life.
TEST_F(DeathTimingTest, GameOverComes203FramesAfterTheFatalHitPausedFramesAside) {
  const PauseCase cases[] = {
      {"no pause", -1, -1, 1, 203, 0},
      // Paused frames H+1 to H+10: the death flag waits for an unpaused frame.
      {"paused before the flag", 0, 10, 11, 213, 0},
      // The sequence plays on behind the pause menu.
      {"paused during the sequence", 50, 60, 1, 203, 0},
      {"paused until the end", 150, -1, 1, 203, 1},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayer();
    player->x = 300.0;
    player->y = 400.0;
    scene = ScenePlay;
    paused = 0;
    lives = 1;
    PlaceBulletOnShip();

    const int hitPass = platform::CurrentPass() + 1;
    int deadFrom = -1, switchAt = -1;
    for (int n = 0; n <= c.switchAt + 5 && scene == ScenePlay; ++n) {
      std::vector<int> keys;
      if (n == c.escapeAt) keys.push_back(KeyEscape);
      if (n == c.enterAt) keys.push_back(KeyEnter);
      RunPass(RunPlayFrame, keys);
      if (n == 0) {
        ASSERT_EQ(lives, 0);
        ASSERT_EQ(player->hit, 1);
      }
      if (deadFrom < 0 && player->dead == 1) deadFrom = n;
      if (scene != ScenePlay) switchAt = n;
    }
    EXPECT_EQ(deadFrom, c.deadFrom);
    EXPECT_EQ(switchAt, c.switchAt);
    EXPECT_EQ(scene, SceneGameOver);
    EXPECT_EQ(paused, c.pausedAtSwitch);
    // The ship is still drawn on the frame that sets the flag, never after.
    EXPECT_TRUE(ShipDrawnInPass(hitPass + c.deadFrom));
    EXPECT_FALSE(ShipDrawnInPass(hitPass + c.deadFrom + 1));
    const auto musicPasses = PassesOf("StartMusicFile");
    ASSERT_FALSE(musicPasses.empty());
    EXPECT_EQ(musicPasses.back(), hitPass + c.switchAt);

    // Leaving the game-over screen clears a pause the switch left behind.
    RunPass(RunGameOverScene, {KeyEnter});
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(player->dead, 0);
  }
}

// A boss that fell just before the last life reaches the next-stage screen
// first; the reset ship still has no lives, so it dies again at once.
TEST_F(DeathTimingTest, NextStageWithNoLivesLeftStartsTheDeathSequenceAfresh) {
  lives = 0;
  player->dead = 1;
  player->deathTimer = 120;
  stage = 2;
  scene = SceneNextStage;
  RunPass(RunNextStageScene, {KeyEnter});
  ASSERT_EQ(scene, SceneStageStart);
  EXPECT_EQ(player->dead, 0);
  EXPECT_EQ(player->deathTimer, 0);
  RunPass(StartStage);
  ASSERT_EQ(scene, ScenePlay);

  const int first = platform::CurrentPass() + 1;
  RunPass(RunPlayFrame);
  EXPECT_TRUE(ShipDrawnInPass(first));
  EXPECT_EQ(player->dead, 1);
  EXPECT_EQ(lives, 0);
  RunPass(RunPlayFrame);
  EXPECT_FALSE(ShipDrawnInPass(first + 1));
  EXPECT_EQ(player->deathTimer, 1);
  const auto draws = CallsOfPass("DrawImageRotated", first + 1);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(TextArg(draws.front(), "file"), "img/enemy/bigExplo0.png");
}
