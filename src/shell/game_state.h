// The game-state values the subsystems share.
#pragma once

#include <cstdint>

struct Player;

enum Scene : std::int32_t {
  SceneLogo = 0,
  SceneTitleMenu = 1,
  SceneStageStart = 2,
  SceneHelp = 3,
  ScenePlay = 4,
  SceneNextStage = 5,
  SceneAllClear = 6,
  SceneGameOver = 7,
};

// Stages run from 1 to StageCount; each stage's tables hold one entry per stage.
constexpr std::int32_t StageCount = 3;

extern std::int32_t scene;
extern std::int32_t stage;
extern std::int32_t paused;
extern std::int32_t stageTimer;
extern std::uint8_t keySnapshot[256];
extern std::uint32_t colourWhite;
extern std::uint32_t colourHpBar;
extern Player* player;

// Frame-rate meter.
extern std::int32_t fpsFrames;
extern std::int32_t fpsStart;
extern std::int32_t fpsEnd;
extern double fpsValue;

// Menu state, shared by the title and pause menus (and the logo's fade).
extern std::int32_t cursor;
extern std::uint8_t confirmed;
extern std::int32_t fadeCounter;
extern std::int32_t menuDownPrev;
extern std::int32_t menuUpPrev;
extern std::int32_t menuDownHold;
extern std::int32_t menuUpHold;
extern std::int32_t menuDownNow;
extern std::int32_t menuUpNow;
extern std::int32_t menuDownEdge;
extern std::int32_t menuUpEdge;

// Background scroll offsets.
extern std::int32_t cloudScroll;
extern double scrollY;
