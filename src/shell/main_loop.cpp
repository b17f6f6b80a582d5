/*
 * Brings the game up, repeats one frame pass until the window closes, and takes everything down
 * again. Each pass clears the buffer and samples the keyboard, then calls the handler that the
 * global scene selects, and presents the result. Handlers switch scenes by assigning scene, so the
 * next scene's handler first runs on the following pass.
 */
#include <new>

#include "enemies/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/field.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

using SceneHandler = void (*)();

// Indexed by the Scene code.
constexpr SceneHandler sceneHandlers[] = {
    RunLogoScene,       // SceneLogo
    RunTitleMenu,       // SceneTitleMenu
    StartStage,         // SceneStageStart
    RunHelpScene,       // SceneHelp
    RunPlayFrame,       // ScenePlay
    RunNextStageScene,  // SceneNextStage
    RunAllClearScene,   // SceneAllClear
    RunGameOverScene,   // SceneGameOver
};
constexpr int SceneCount = sizeof sceneHandlers / sizeof sceneHandlers[0];
static_assert(SceneCount == SceneGameOver + 1, "a handler for every scene");

void RunScene() {
  // A code outside the table runs no handler, yet the pass still presents and pumps messages.
  if (scene >= 0 && scene < SceneCount) sceneHandlers[scene]();
}

}  // namespace

std::int32_t ClockDifference(std::int32_t from, std::int32_t to) {
  // Unsigned subtraction wraps where signed would overflow: from 2147483647 to -2147483648 gives
  // 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}

bool StartLibrary() {
  SetWindowCaption("Sorvanne");
  return LibraryStart() != -1;
}

bool StartUp() {
  scene = SceneLogo;
  player = new (std::nothrow) Player(ShipStartX, ShipStartY);
  if (player == nullptr) return false;
  ResetForNewGame();
  ClearMenuKeyRepeat();
  LoadAssets();
  colourWhite = MakeScreenColour(255, 255, 255);
  colourHpBar = MakeScreenColour(243, 243, 243);
  for (Enemy& e : enemies) e.imageNormal = 0;
  SelectDrawTarget(-2);
  return true;
}

void ResetForNewGame() {
  fadeCounter = 0;
  cursor = 0;
  confirmed = 0;
  stage = 1;
  paused = 0;
  cloudScroll = 0;
  bombs = 3;
  lives = 6;
  ResetPlayer();
}

std::int32_t BeginFramePass() {
  const std::int32_t frameStart = ReadMillisecondClock(0);
  ClearDrawTarget();
  ReadKeyboardSnapshot(keySnapshot);
  return frameStart;
}

bool FinishFramePass() {
  RunScene();
  DrawFpsMeter();
  PresentBackBuffer();
  return ProcessMessage() != -1;
}

void ShutDown() {
  delete player;
  player = nullptr;
  LibraryShutdown();
}

int WinMain() {
  if (!StartLibrary()) return -1;
  // Without the ship the loop cannot run; end as if the library had failed.
  if (!StartUp()) {
    ShutDown();
    return -1;
  }
  for (;;) {
    // Taken before the work, so the wait below covers just what is left of the period.
    const std::int32_t frameStart = BeginFramePass();
    if (!FinishFramePass()) {
      ShutDown();
      return 0;
    }
    // Spin, never sleep: a sleep's granularity would break the pace.
    while (ClockDifference(frameStart, ReadMillisecondClock(0)) < FramePeriodMs) {
    }
  }
}

void DrawFpsMeter() {
  if (fpsFrames == 0) fpsStart = ReadMillisecondClock(0);
  if (fpsFrames == 49) {
    fpsEnd = ReadMillisecondClock(0);
    fpsFrames = 0;
    // Call 1 stamps the start and call 50 the end, 49 frame intervals apart: 784 ms / 49 is 16 ms,
    // shown as 62.5 fps. The readout then holds until the next 50 calls are through.
    fpsValue = 1000 / (ClockDifference(fpsStart, fpsEnd) / 49.0);
  } else {
    fpsFrames += 1;
  }
  if (fpsValue != 0) DrawTextFormatted(565, 460, colourWhite, "%.1f fps", fpsValue);
}
