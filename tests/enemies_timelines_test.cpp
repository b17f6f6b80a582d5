// The three stage timelines, read frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "shell/game_state.h"
#include "support/call_log.h"
#include "support/game_test.h"

namespace {

// Runs the three stage scripts without the rest of the play frame and checks the spawns and
// warnings they produce. Read sets stageTimer by hand for each frame, lets the script write into
// record 0 and collects the results in a Timeline, where At looks up single frames. The
// parameterised test holds each stage to its row in the stages table, while the TimelineRows tests
// pin down particular formations and the start of the warning.
struct Spawn {
  int frame;
  int type, hp, movePattern;
  double x, y;
};

struct Timeline {
  std::vector<Spawn> spawns;
  std::vector<int> warnings;
};

// Runs a timeline for frames 0..lastFrame, each time into a free record 0.
Timeline Read(void (*script)(int), int lastFrame) {
  Timeline out;
  for (int t = 0; t <= lastFrame; ++t) {
    // Clearing alive and warningOn before the call means that a 1 afterwards came from this frame.
    // Only one record is read, so two spawns in the same frame would show up as one.
    enemies[0].alive = 0;
    warningOn = 0;
    stageTimer = t;
    script(0);
    const Enemy& en = enemies[0];
    if (en.alive == 1) out.spawns.push_back({t, en.type, en.hp, en.movePattern, en.x, en.y});
    if (warningOn == 1) out.warnings.push_back(t);
  }
  return out;
}

// Returns null if the frame has no spawn. The pointer reaches into tl, which must outlive it and
// stay unchanged.
const Spawn* At(const Timeline& tl, int frame) {
  for (const Spawn& s : tl.spawns)
    if (s.frame == frame) return &s;
  return nullptr;
}

struct StageCase {
  void (*script)(int);
  std::size_t spawns;
  int midBossFrame, midBossType, midBossPattern, afterMidBoss;
  int warningFrame;
  int bossFrame, bossType, bossPattern;
  std::vector<int> singlesInRuns;  // single spawns inside runs every 10
};

class Timelines : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartHeadless();
  }
};

// In the first row the mid-boss comes at 1400 and the next spawn at 3250, a gap of 1850 frames;
// the warning at 4000 leads the boss at 4200 by 200.
const StageCase stages[] = {
    {RunStageScript1, 146, 1400, 5, 15, 3250, 4000, 4200, 7, 16, {3485, 3805}},
    {RunStageScript2, 180, 1500, 6, 22, 3200, 3900, 4100, 8, 17, {205, 215, 525, 535, 905, 1305}},
    {RunStageScript3, 139, 1300, 6, 23, 3150, 3800, 4000, 9, 18, {665, 705, 1095, 3355, 3475}},
};

TEST_P(Timelines, FixedPointsAndCounts) {
  const StageCase& c = stages[GetParam()];
  // Frame 20000 lies far past the last boss, so a stray late spawn would change both the count and
  // the last entry.
  Timeline tl = Read(c.script, 20000);
  EXPECT_EQ(tl.spawns.size(), c.spawns);
  ASSERT_EQ(tl.warnings.size(), 1u);
  EXPECT_EQ(tl.warnings[0], c.warningFrame);
  EXPECT_EQ(tl.warnings[0], c.bossFrame - 200);
  ASSERT_FALSE(tl.spawns.empty());
  EXPECT_EQ(tl.spawns.front().frame, 70);

  const Spawn& boss = tl.spawns.back();
  EXPECT_EQ(boss.frame, c.bossFrame);  // nothing after the boss
  EXPECT_EQ(boss.type, c.bossType);
  EXPECT_EQ(boss.hp, 1200);
  EXPECT_EQ(boss.movePattern, c.bossPattern);
  EXPECT_EQ(boss.x, 300.0);
  EXPECT_EQ(boss.y, -10.0);

  const Spawn* mid = At(tl, c.midBossFrame);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->type, c.midBossType);
  EXPECT_EQ(mid->hp, 500);
  EXPECT_EQ(mid->movePattern, c.midBossPattern);
  EXPECT_EQ(mid->x, 300.0);
  EXPECT_EQ(mid->y, -10.0);
  // After the mid-boss the stage waits a long while, whatever became of it.
  auto next = std::find_if(tl.spawns.begin(), tl.spawns.end(),
                           [&](const Spawn& s) { return s.frame > c.midBossFrame; });
  ASSERT_NE(next, tl.spawns.end());
  EXPECT_EQ(next->frame, c.afterMidBoss);

  // Singles inside runs every 10 sit on frames ending in 5, between the run's frames.
  for (int f : c.singlesInRuns) {
    EXPECT_EQ(f % 10, 5);
    EXPECT_NE(At(tl, f), nullptr) << "frame " << f;
    // EXPECT_NE does not stop the test, so a missing spawn must not be dereferenced here; the 0.0
    // used instead fails against -10.
    EXPECT_EQ(At(tl, f) ? At(tl, f)->y : 0.0, -10.0) << "frame " << f;
  }
  for (const Spawn& s : tl.spawns) {
    // Code 20 moves left and code 21 moves right, so they have to start on the right and left side
    // respectively; with the sides swapped they would soon leave the field.
    if (s.movePattern == 20) {
      EXPECT_EQ(s.x, 520.0) << "frame " << s.frame;
    }
    if (s.movePattern == 21) {
      EXPECT_EQ(s.x, 120.0) << "frame " << s.frame;
    }
    if (s.movePattern == 20 || s.movePattern == 21) {
      EXPECT_EQ(s.y, 240.0);
      EXPECT_EQ(s.frame % 10, 0) << "frame " << s.frame;
    }
  }
}

// The values are indexes into stages, so a new row there needs a new value here.
INSTANTIATE_TEST_SUITE_P(Stages, Timelines, ::testing::Values(0, 1, 2));

TEST(TimelineRows, FormationsSpawnOnConsecutiveFramesLeftToRight) {
  StartHeadless();
  Timeline tl = Read(RunStageScript1, 1000);
  struct Row {
    int frame;
    int type, hp, movePattern;
    double x;
  };
  // Stage 1 opens with three columns at +0, +1, +2 frames, four times.
  const Row rows[] = {
      {70, 0, 2, 3, 120},  {71, 0, 2, 3, 160},   {72, 0, 2, 3, 200},   {130, 0, 2, 3, 120},
      {131, 0, 2, 3, 160}, {132, 0, 2, 3, 200},  {200, 0, 2, 4, 520},  {201, 0, 2, 4, 480},
      {202, 0, 2, 4, 440}, {590, 2, 10, 2, 190}, {591, 2, 10, 2, 450}, {600, 3, 5, 6, 200},
  };
  for (const Row& r : rows) {
    const Spawn* s = At(tl, r.frame);
    ASSERT_NE(s, nullptr) << "frame " << r.frame;
    EXPECT_EQ(s->type, r.type) << "frame " << r.frame;
    EXPECT_EQ(s->hp, r.hp) << "frame " << r.frame;
    EXPECT_EQ(s->movePattern, r.movePattern) << "frame " << r.frame;
    EXPECT_EQ(s->x, r.x) << "frame " << r.frame;
  }
  EXPECT_EQ(At(tl, 73), nullptr);
  for (int f : {90, 91, 92, 110, 111, 112}) EXPECT_NE(At(tl, f), nullptr) << "frame " << f;
  EXPECT_EQ(At(tl, 133), nullptr);

  // The lines of ten: one a frame, left to right, hit points 4, 2, 4, ...
  for (int start : {942, 982}) {
    // Each spawn sits 30 to the right of the one before, so x runs from 210 to 480 over ten
    // frames, 942 to 951 for the first line.
    for (int k = 0; k < 10; ++k) {
      const Spawn* s = At(tl, start + k);
      ASSERT_NE(s, nullptr) << "frame " << start + k;
      EXPECT_EQ(s->movePattern, 1);
      EXPECT_EQ(s->x, 210.0 + 30.0 * k);
      EXPECT_EQ(s->hp, k % 2 == 0 ? 4 : 2);
    }
    EXPECT_EQ(At(tl, start + 10), nullptr);
  }
}

TEST(TimelineRows, StageTwoLinesOfEightAndTheShiftedFrame) {
  StartHeadless();
  Timeline tl = Read(RunStageScript2, 4200);
  for (int start : {640, 670, 700, 730}) {
    for (int k = 0; k < 8; ++k) {
      const Spawn* s = At(tl, start + k);
      ASSERT_NE(s, nullptr) << "frame " << start + k;
      EXPECT_EQ(s->movePattern, 5);
      EXPECT_EQ(s->x, 180.0 + 40.0 * k);
    }
  }
  // This spawn sits on 3241 and not on the round 3240, so moving it to a multiple of 10 would fail
  // here.
  EXPECT_NE(At(tl, 3241), nullptr);
  EXPECT_EQ(At(tl, 3240), nullptr);
}

TEST(TimelineRows, WarningStartOnlySetsTheFlag) {
  StartHeadless();
  // Frame 4000 is this stage's warning frame. With a warning already running, the script must
  // leave warningTimer at 37, since setting it back to 0 would replay the banner from its start.
  warningOn = 1;
  warningTimer = 37;
  stageTimer = 4000;
  enemies[0].alive = 0;
  RunStageScript1(0);
  EXPECT_EQ(warningOn, 1);
  EXPECT_EQ(warningTimer, 37);
  EXPECT_EQ(enemies[0].alive, 0);
}

}  // namespace
