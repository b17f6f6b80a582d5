// DirectInput key codes of the keys the game tests in keySnapshot.
#pragma once

constexpr int KeyEscape = 0x01;
constexpr int KeyEnter = 0x1C;
constexpr int KeyZ = 0x2C;
constexpr int KeyX = 0x2D;
constexpr int KeyUp = 0xC8;
constexpr int KeyDown = 0xD0;
constexpr int KeyLeft = 0xCB;
constexpr int KeyRight = 0xCD;
