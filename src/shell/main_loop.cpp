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

void RunScene() {
  if (scene >= 0 && scene < SceneCount) sceneHandlers[scene]();
}

// Start-up after the ship is made, in its fixed order.
void StartUp() {
  fadeCounter = 0;
  cursor = 0;
  confirmed = 0;
  stage = 1;
  paused = 0;
  cloudScroll = 0;
  bombs = 3;
  lives = 6;
  ResetPlayer();
  ClearMenuKeyRepeat();
  LoadAssets();
  colourWhite = MakeScreenColour(255, 255, 255);
  colourHpBar = MakeScreenColour(243, 243, 243);
  for (Enemy& e : enemies) e.imageNormal = 0;
  SelectDrawTarget(-2);
}

}  // namespace

std::int32_t ClockDifference(std::int32_t from, std::int32_t to) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                   static_cast<std::uint32_t>(from));
}

int WinMain() {
  SetWindowCaption("Sorvanne");
  if (LibraryStart() == -1) return -1;
  scene = SceneLogo;

  // Without the ship the loop cannot run; end as if the library had failed.
  player = new (std::nothrow) Player(ShipStartX, ShipStartY);
  if (player == nullptr) {
    LibraryShutdown();
    return -1;
  }
  StartUp();

  for (;;) {
    const std::int32_t frameStart = ReadMillisecondClock(0);
    ClearDrawTarget();
    ReadKeyboardSnapshot(keySnapshot);
    RunScene();
    DrawFpsMeter();
    PresentBackBuffer();
    if (ProcessMessage() == -1) {
      delete player;
      player = nullptr;
      LibraryShutdown();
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
    fpsValue = 1000 / (ClockDifference(fpsStart, fpsEnd) / 49.0);
  } else {
    fpsFrames += 1;
  }
  if (fpsValue != 0) DrawTextFormatted(565, 460, colourWhite, "%.1f fps", fpsValue);
}
