// The scenes around play: logo, help, stage start and the end screens.
#include <iterator>

#include "enemies/enemy.h"
#include "enemies/stage.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

namespace {

struct HelpLine {
  int x, y;
  const char* text;  // Shift-JIS, as the platform's text drawing takes it
};

constexpr HelpLine helpLines[] = {
    {280, 20, "\x91\x80\x8d\xec\x95\xfb\x96\x40"},  // 操作方法
    {100, 100,
     "\x82\x64\x82\x8e\x82\x94\x82\x85\x82\x92\x81\x46\x8c\x88\x92\xe8"},  // Ｅｎｔｅｒ：決定
    {100, 140,
     "\x96\xee\x88\xf3\x83\x4c\x81\x5b\x81\x46\x91\x49\x91\xf0\x81\x41\x8e\xa9\x8b\x40\x82\xcc"
     "\x88\xda\x93\xae"},  // 矢印キー：選択、自機の移動
    {100, 180,
     "\x82\x9a\x83\x4c\x81\x5b\x81\x46\x92\x65\x82\xcc\x94\xad\x8e\xcb"},  // ｚキー：弾の発射
    {100, 220, "\x82\x98\x83\x4c\x81\x5b\x81\x46\x83\x7b\x83\x80"},        // ｘキー：ボム
    {100, 260,
     "\x82\x64\x82\x93\x82\x83\x81\x46\x96\xdf\x82\xe9\x81\x41\x88\xea\x8e\x9e\x92\xe2\x8e\x7e"},  // Ｅｓｃ：戻る、一時停止
};

// By stage 1..3.
constexpr const char* stageMusic[] = {"corona.mid", "fortress.mid", "urfyla.mid"};
static_assert(std::size(stageMusic) == StageCount, "a tune for every stage");

// The backdrop opaque, the two labels transparent.
struct EndScreen {
  const std::int32_t* backdrop;
  const std::int32_t* label;
  int labelX, labelY;
  const std::int32_t* secondLabel;
  int secondX, secondY;
};

constexpr EndScreen nextStageScreen = {&imageNextStageBackdrop, &imageClear, 260, 200,
                                       &imageNextStageLabel,    300,         420};
constexpr EndScreen gameOverScreen = {
    &imageGameOverBackdrop, &imageGameOverLabel, 180, 200, &imageNextMenuLabel, 310, 20};
constexpr EndScreen allClearScreen = {
    &imageAllClearBackdrop, &imageAllClearLabel, 70, 150, &imageNextMenuLabel, 310, 20};

void DrawEndScreen(const EndScreen& s) {
  DrawImageAt(0, 0, *s.backdrop, 0);
  DrawImageAt(s.labelX, s.labelY, *s.label, 1);
  DrawImageAt(s.secondX, s.secondY, *s.secondLabel, 1);
}

bool EnterHeld() { return keySnapshot[KeyEnter] == 1; }

// Leaving an end screen: the music stops and every image is loaded afresh.
void ReloadImages() {
  HaltMusic();
  DeleteAllImages(0);
  LoadAssets();
}

void StartNewGame() {
  scene = SceneLogo;
  ReloadImages();
  ResetForNewGame();
}

// A boss record left dying by an earlier game, and never reused since, would
// otherwise end the new stage at once; a record whose groups still run keeps
// its flag, since its patterns read it.
void ClearStaleDyingFlags() {
  for (Enemy& e : enemies)
    if (IsEnemyRecordFree(e)) e.dying = 0;
}

}  // namespace

void RunLogoScene() {
  DrawRectangle(0, 0, ScreenWidth, ScreenHeight, MakeScreenColour(216, 234, 234), 1);
  DrawImageAt(160, 190, imageLogo, 1);
  fadeCounter += 2;
  const int f = fadeCounter;
  if (f <= 256) {
    SetDrawTint(f, f, f);
  } else if (f <= 400) {
    SetDrawTint(256, 256, 256);
  } else if (f <= 656) {
    SetDrawTint(656 - f, 656 - f, 656 - f);
  } else {
    scene = SceneTitleMenu;
    SetDrawTint(256, 256, 256);
    fadeCounter = 0;
  }
}

void RunHelpScene() {
  for (const HelpLine& line : helpLines) DrawTextAt(line.x, line.y, line.text, colourWhite, 0);
  if (keySnapshot[KeyEscape] == 1) scene = SceneTitleMenu;
}

void StartStage() {
  scrollY = 0.0;
  ClearMenuKeyRepeat();
  bombTimer = 0;
  bossDefeatedTimer = 0;
  bossDefeated = 0;
  stageTimer = 0;
  ClearStaleDyingFlags();
  player->x = ShipStartX;
  player->y = ShipStartY;
  scene = ScenePlay;
  if (stage >= 1 && stage <= StageCount) StartMusicFile(stageMusic[stage - 1], 3);
}

void RunNextStageScene() {
  DrawEndScreen(nextStageScreen);
  if (!EnterHeld()) return;
  scene = SceneStageStart;
  ReloadImages();
  ResetPlayer();
  if (bombs < 3) bombs += 1;
}

void RunGameOverScene() {
  DrawEndScreen(gameOverScreen);
  if (EnterHeld()) StartNewGame();
}

void RunAllClearScene() {
  DrawEndScreen(allClearScreen);
  if (EnterHeld()) StartNewGame();
}
