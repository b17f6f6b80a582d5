// The title and pause menus: one cursor, one confirm flag and one key-repeat
// state shared by both.
#include <iterator>

#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/keys.h"
#include "shell/shell.h"

namespace {

struct MenuItem {
  const std::int32_t* image;
  int x, y;
};

constexpr MenuItem titleItems[] = {
    {&imageMenuStart, 400, 300},
    {&imageMenuHelp, 360, 350},
    {&imageMenuExit, 310, 400},
};
constexpr MenuItem pauseItems[] = {
    {&imagePauseResume, 210, 200},
    {&imagePauseQuit, 210, 250},
};

constexpr int TitleStart = 0, TitleHelp = 1, TitleExit = 2;
constexpr int PauseResume = 0, PauseQuit = 1;
static_assert(std::size(titleItems) == TitleExit + 1 && std::size(pauseItems) == PauseQuit + 1,
              "an image for every menu item");

// A held key repeats once its hold count passes this, then every 16 frames.
constexpr int RepeatDelay = 30;
constexpr int RepeatRestart = 15;

template <int N>
void DrawItems(const MenuItem (&items)[N]) {
  for (int i = 0; i < N; ++i) {
    const MenuItem& item = items[i];
    if (i == cursor) {
      DrawImageAt(item.x, item.y, *item.image, 1);
    } else {
      SetBlendMode(1, 100);
      DrawImageAt(item.x, item.y, *item.image, 1);
      SetBlendMode(0, 0);
    }
  }
}

bool Held(int key) { return keySnapshot[key] == 1; }

// Works out this frame's edges and hold counts and moves the cursor at most
// once; Up wins over Down when both are held.
void MoveCursor(int itemCount) {
  menuDownNow = Held(KeyDown) && !Held(KeyUp);
  menuUpNow = Held(KeyUp);
  menuDownEdge = menuDownPrev == 0 && menuDownNow == 1;
  menuUpEdge = menuUpPrev == 0 && menuUpNow == 1;
  menuDownHold = (menuDownPrev == 1 && menuDownNow == 1) ? menuDownHold + 1 : 0;
  menuUpHold = (menuUpPrev == 1 && menuUpNow == 1) ? menuUpHold + 1 : 0;
  if (menuDownEdge == 1 || menuDownHold > RepeatDelay) {
    if (menuDownHold > RepeatDelay) menuDownHold = RepeatRestart;
    StartSound(soundCursorMove, 1, 1);
    cursor += 1;
    if (cursor >= itemCount) cursor = 0;
  }
  if (menuUpEdge == 1 || menuUpHold > RepeatDelay) {
    if (menuUpHold > RepeatDelay) menuUpHold = RepeatRestart;
    StartSound(soundCursorMove, 1, 1);
    cursor -= 1;
    if (cursor < 0) cursor = itemCount - 1;
  }
  menuDownPrev = menuDownNow;
  menuUpPrev = menuUpNow;
}

}  // namespace

void ClearMenuKeyRepeat() {
  menuDownEdge = 0;
  menuDownNow = 0;
  menuDownPrev = 0;
  menuDownHold = 0;
  menuUpEdge = 0;
  menuUpNow = 0;
  menuUpPrev = 0;
  menuUpHold = 0;
}

void RunTitleMenu() {
  DrawImageAt(0, 0, imageTitleBackdrop, 0);
  DrawImageAt(30, 50, imageTitle, 1);
  DrawItems(titleItems);

  if (confirmed == 0) MoveCursor(std::size(titleItems));

  // Held Enter restarts the confirm sound on every frame, fade or not.
  if (Held(KeyEnter)) {
    confirmed = 1;
    StartSound(soundCursorConfirm, 1, 1);
  }
  if (confirmed != 1) return;
  switch (cursor) {
    case TitleStart:
      // Fade to black over 65 frames, then start with full brightness back.
      if (fadeCounter <= 64) {
        const int t = (64 - fadeCounter) * 4;
        SetDrawTint(t, t, t);
        fadeCounter += 1;
      } else {
        SetDrawTint(256, 256, 256);
        fadeCounter += 1;
        cursor = 0;
        scene = SceneStageStart;
        confirmed = 0;
      }
      break;
    case TitleHelp:
      scene = SceneHelp;
      confirmed = 0;
      break;
    case TitleExit:
      // The loop ends at the end of this pass, when ProcessMessage fails.
      LibraryShutdown();
      break;
  }
}

void RunPauseMenu() {
  SetBlendMode(1, 150);
  DrawImageAt(0, 0, imagePauseShade, 0);
  SetBlendMode(0, 0);
  DrawImageAt(210, 150, imagePauseTitle, 1);
  DrawItems(pauseItems);

  if (confirmed == 0) MoveCursor(std::size(pauseItems));

  if (Held(KeyEnter)) confirmed = 1;
  if (confirmed != 1) return;
  switch (cursor) {
    case PauseResume:
      paused = 0;
      confirmed = 0;
      break;
    case PauseQuit: LibraryShutdown(); break;
  }
}
