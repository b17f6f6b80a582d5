// Full screen on X11 is the window manager's job: SDL only asks it. With no
// window manager (a kiosk or a cabinet) nobody answers, the window keeps its
// 640x480 while SDL draws for the whole display, and the player sees a corner
// of the picture. Here the window is given the display's bounds when nobody
// else has done it shortly after it opened.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/platform_internal.h"

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Long enough for a window manager that is slow to start a client, short
// enough to go unnoticed at start-up.
constexpr Uint64 HonourWaitMs = 300;
constexpr Uint32 PollMs = 10;

bool CoversBounds(Display* display, Window window, const SDL_Rect& bounds) {
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
  return x == bounds.x && y == bounds.y && attributes.width == bounds.w &&
         attributes.height == bounds.h;
}

bool WaitToCover(Display* display, Window window, const SDL_Rect& bounds) {
  const Uint64 deadline = SDL_GetTicks64() + HonourWaitMs;
  for (;;) {
    if (CoversBounds(display, window, bounds)) return true;
    if (SDL_GetTicks64() >= deadline) return false;
    SDL_Delay(PollMs);
  }
}

}  // namespace

void CoverDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
  Display* display = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  if (WaitToCover(display, xWindow, bounds)) return;
  // SDL already counts the window as the display's size, so the renderer fills
  // it as soon as the X window has that size too.
  XMoveResizeWindow(display, xWindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  WaitToCover(display, xWindow, bounds);
  // With nobody to stack windows or hand out the keyboard, take both.
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
}
#else
void CoverDisplay(SDL_Window*) {}
#endif

}  // namespace platform::detail
