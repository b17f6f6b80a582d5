#include "enemies/stage.h"

#include <iterator>

#include "enemies/enemy.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"

std::uint8_t warningOn = 0;
std::int32_t warningTimer = 0;
std::uint8_t bossDefeated = 0;
std::int32_t bossDefeatedTimer = 0;

namespace {

constexpr int ClearFrames = 200;
constexpr int WarningFrames = 250;

using Timeline = void (*)(int);
constexpr Timeline timelines[] = {RunStageScript1, RunStageScript2, RunStageScript3};
static_assert(std::size(timelines) == StageCount, "a timeline for every stage");
static_assert(IsEnemyType(BossOfStage(1)) && IsEnemyType(BossOfStage(StageCount)),
              "every stage's boss has images");

int FindFreeRecord() {
  for (int e = 0; e < EnemyCount; ++e)
    if (IsEnemyRecordFree(enemies[e])) return e;
  return -1;
}

// Every bullet still flying from an enemy that is alive turns into a burst.
void CancelLiveEnemiesBullets() {
  for (Enemy& en : enemies) {
    if (en.alive != 1) continue;
    for (ShotGroup& g : en.groups) {
      if (g.inUse != 1) continue;
      for (Bullet& b : g.bullets)
        if (b.active == 1 && b.cancelled == 0) b.cancelled = 1;
    }
  }
}

void RunClearSequence() {
  if (bossDefeatedTimer < ClearFrames) {
    DrawImageAt(260, 190, imageClear, 1);
    bossDefeatedTimer += 1;
  } else {
    HaltMusic();
    StartMusicFile("orange_n.mid", 3);
    bossDefeatedTimer = 0;
    bossDefeated = 0;
    scene = stage == StageCount ? SceneAllClear : SceneNextStage;
    stage += 1;
  }
  if (bossDefeated == 1) CancelLiveEnemiesBullets();
}

// Banner x by warningTimer: x = slope * t + offset up to and including `last`.
struct BannerSlide {
  int last;
  int slope;
  int offset;
};
constexpr BannerSlide bannerSlides[] = {
    {54, 4, -80},    // slides in from the left
    {160, 0, 140},   // holds
    {249, 4, -500},  // slides out to the right
};

int BannerX(int t) {
  const BannerSlide* s = std::begin(bannerSlides);
  while (t > s->last && s + 1 != std::end(bannerSlides)) ++s;
  return s->slope * t + s->offset;
}

}  // namespace

void StepStage() {
  int slot = FindFreeRecord();

  if (stage >= 1 && stage <= StageCount) timelines[stage - 1](slot);

  // Reads dying and type only: a boss whose explosion ended during a pause
  // still ends the stage.
  for (const Enemy& en : enemies)
    if (en.dying == 1 && en.type == BossOfStage(stage)) bossDefeated = 1;

  if (bossDefeated == 1) RunClearSequence();

  for (Enemy& en : enemies)
    if (en.alive == 1) en.age += 1;

  if (warningOn == 1) warningTimer += 1;
}

void DrawBossWarning() {
  int t = warningTimer;
  HaltMusic();
  if (t == 1) StartSound(soundAlarm, 1, 1);
  if (t % 80 < 40)
    SetDrawTint(265, 200, 200);
  else
    SetDrawTint(265, 265, 265);
  if (t < WarningFrames) {
    DrawImageAt(BannerX(t), 50, imageWarning, 1);
  } else {
    warningTimer = 0;
    warningOn = 0;
    StartMusicFile("ecloud_s.mid", 3);
    SetDrawTint(265, 265, 265);
  }
}
