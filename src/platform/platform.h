// Every platform operation the game calls. The game includes this header
// and nothing of SDL or the codecs; the implementation lives beside it.
#pragma once

#include <cstdint>

// The screen the game draws on, and the pace of its frame loop: a pass lasts at
// least FramePeriodMs (headless, the virtual clock takes exactly that per pass).
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr std::int32_t FramePeriodMs = 17;

// Lifecycle and window.
int SetWindowCaption(const char* text);
int LibraryStart();     // 0, or -1 when the window, renderer or font cannot open
int LibraryShutdown();  // harmless twice; afterwards every call does nothing
int ProcessMessage();   // 0, or -1 once the window closed or the library shut down

// Timing, chance, keyboard.
int ReadMillisecondClock(int unused);            // wraps as int32; use differences only
int RandomUpTo(int n);                           // uniform on 0..n inclusive
int ReadKeyboardSnapshot(std::uint8_t* buffer);  // 256 bytes by DirectInput key code

// Drawing.
std::uint32_t MakeScreenColour(int r, int g, int b);
int SelectDrawTarget(int target);  // -2: the back buffer
int ClearDrawTarget();
int PresentBackBuffer();
int LoadImageFile(const char* path);  // a handle, or -1
int DeleteAllImages(int unused);
int QueryImageSize(int handle, int* width, int* height);
int DrawImageAt(int x, int y, int handle, int transparent);
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int mirror);
int DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int handle,
                    int transparent);
int DrawRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, int filled);
int DrawTextAt(int x, int y, const char* text, std::uint32_t colour, int edgeColour);
int DrawTextFormatted(int x, int y, std::uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int SetBlendMode(int mode, int value);  // 0 none, 1 alpha value/255, 2 additive
int SetDrawTint(int r, int g, int b);   // each factor clamped to 0..255

// Sound and music.
int LoadSoundFile(const char* path, int copies, int unused);  // a handle, or -1
int StartSound(int handle, int mode, int restart);
int HaltSound(int handle);
int IsSoundPlaying(int handle);
int StartMusicFile(const char* file, int mode);
int HaltMusic();
