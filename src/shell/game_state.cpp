/*
 * Defines the state shared by scenes, menus, input and background drawing, with the values it
 * holds at program start.
 */
#include "shell/game_state.h"

#include "shell/field.h"

std::int32_t scene = 0;
std::int32_t stage = 0;
std::int32_t paused = 0;
std::int32_t stageTimer = 0;
std::uint8_t keySnapshot[256] = {};
std::uint32_t colourWhite = 0;
std::uint32_t colourHpBar = 0;
Player* player = nullptr;

std::int32_t fpsFrames = 0;
std::int32_t fpsStart = 0;
std::int32_t fpsEnd = 0;
double fpsValue = 0.0;

std::int32_t cursor = 0;
std::uint8_t confirmed = 0;
std::int32_t fadeCounter = 0;
std::int32_t menuDownPrev = 0;
std::int32_t menuUpPrev = 0;
std::int32_t menuDownHold = 0;
std::int32_t menuUpHold = 0;
std::int32_t menuDownNow = 0;
std::int32_t menuUpNow = 0;
std::int32_t menuDownEdge = 0;
std::int32_t menuUpEdge = 0;

std::int32_t cloudScroll = 0;
// The same value DrawScrollingPicture wraps to, so the first frame shows the picture whole,
// starting from its top row.
double scrollY = FieldHeight;
