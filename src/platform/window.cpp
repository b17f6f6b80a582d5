// The real window: SDL video, a letterboxed renderer of the screen's size, audio, events.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform::detail {
namespace {

// Drivers SDL falls back to when no display answers: they show nothing, so the
// game would run unseen. Taken only when the user names one in SDL_VIDEODRIVER.
constexpr const char* UnseenDrivers[] = {"offscreen", "dummy"};
// These two follow the window's events; PumpWindowEvents blocks while the window lacks focus or is
// minimised.
bool hasFocus = true;
bool minimised = false;

constexpr const char* NoDisplay = "no display to open the window on";

// Reports first, then undoes whatever OpenWindow had set up so far; CloseWindow tests each part,
// so it can be called at any stage.
int Fail(const char* what, const std::string& reason) {
  Report(what, nullptr, reason.c_str());
  CloseWindow();
  return -1;
}

bool FellBackToUnseenDriver() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* unseen : UnseenDrivers)
    if (driver && std::strcmp(driver, unseen) == 0) return true;
  return false;
}

void HandleEvent(const SDL_Event& e, bool& quit) {
  if (e.type == SDL_QUIT) quit = true;
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: hasFocus = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
    default: break;
  }
}

}  // namespace

void OpenAudio() {
  State& s = S();
  // A machine without an audio device still plays, silently.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Report("no sound", nullptr, SDL_GetError());
    return;
  }
  s.mixerOpen = true;
  // Never fewer channels than the loaded sounds have reserved: with 20 in use it allocates 20,
  // with 3 it allocates 8.
  Mix_AllocateChannels(std::max(s.channelsUsed, 8));
  // Adding 0.5 rounds to the nearest step: a headroom of 0.7 would give 89.6 of 128, and so 90.
  Mix_MasterVolume(static_cast<int>(MIX_MAX_VOLUME * MixHeadroom + 0.5));
  OpenMusicPlayer();
}

int OpenWindow() {
  State& s = S();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return Fail(NoDisplay, SDL_GetError());
  // Set before the checks below, so that a failure there also shuts SDL down.
  s.sdlVideo = true;
  // SDL picks its driver during SDL_Init, so the fallback can be seen only after it.
  if (FellBackToUnseenDriver()) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
      return Fail(NoDisplay, "DISPLAY is not set, and no Wayland or console display answered");
    return Fail(NoDisplay, std::string("no X server answers at DISPLAY=") + display);
  }
  const char* windowed = std::getenv("SORVANNE_WINDOWED");
  // Full screen unless the variable is exactly "1"; other values, such as "yes", leave it full
  // screen.
  bool fullScreen = !(windowed && std::strcmp(windowed, "1") == 0);
  s.window = SDL_CreateWindow(s.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth, ScreenHeight,
                              fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!s.window) return Fail("cannot open the window", SDL_GetError());
  s.renderer = SDL_CreateRenderer(s.window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Without an accelerated renderer the game still runs, drawn in software.
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) return Fail("cannot open the renderer", SDL_GetError());
  // After the renderer, which may have made the window anew for OpenGL.
  if (fullScreen) CoverDisplay(s.window);
  SDL_RenderSetLogicalSize(s.renderer, ScreenWidth, ScreenHeight);
  if (!OpenFont()) {
    CloseWindow();
    return -1;
  }
  if (fullScreen) SDL_ShowCursor(SDL_DISABLE);
  OpenAudio();
  // Cleared of what an earlier window left behind; a stale lost focus would stall the first pump.
  hasFocus = true;
  minimised = false;
  s.rendering = true;
  // Images may have been loaded before there was a renderer, so their textures are made now.
  for (Image& image : s.images) PrepareTextures(image);
  return 0;
}

// Takes things down in reverse order of need: sounds and music before the mixer, textures and font
// before the renderer, the renderer before its window, and SDL last. Flags and pointers are reset
// as it goes, so a second call does nothing more. With no window the renderer is left alone, as it
// may be the screenshot's.
void CloseWindow() {
  State& s = S();
  if (s.mixerOpen) {
    CloseSounds();
    CloseMusic();
    Mix_CloseAudio();
    Mix_Quit();
    s.mixerOpen = false;
  }
  if (s.window) {
    FreeTextCache();
    FreeAllTextures();
    CloseFont();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.renderer = nullptr;
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
  }
  s.rendering = false;
  if (s.sdlVideo) SDL_Quit();
  s.sdlVideo = false;
}

int PumpWindowEvents() {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, quit);
  // Inactive: stand still until the window is back or closed.
  while (!quit && (!hasFocus || minimised)) {
    // Sleeps until an event comes, using no processor time while inactive. Zero means the wait
    // itself failed; leaving the loop then lets the game go on instead of spinning here.
    if (!SDL_WaitEvent(&e)) break;
    HandleEvent(e, quit);
  }
  return quit ? -1 : 0;
}

void SetWindowTitle(const char* text) { SDL_SetWindowTitle(S().window, text); }

void PresentWindow() {
  if (S().renderer) SDL_RenderPresent(S().renderer);
}

}  // namespace platform::detail
