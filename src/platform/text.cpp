// Text calls: Shift-JIS strings, drawn in the default font.
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform::detail;

// Checks a text call, draws it through RenderText only while a pass is rendering, and logs it. A
// valid call made outside a pass still returns 0; a dead platform or a null string gives -1.
int DrawTextAt(int x, int y, const char* text, std::uint32_t colour, int edgeColour) {
  int result = (Dead() || !text) ? -1 : 0;
  if (result == 0 && S().rendering) RenderText(x, y, text, colour);
  if (Logging())
    Log("DrawTextAt", result,
        {I("x", x), I("y", y), T("text", Cp932ToUtf8(text)), I("colour", colour),
         I("edgeColour", edgeColour)});
  return result;
}

int DrawTextFormatted(int x, int y, std::uint32_t colour, const char* format, ...) {
  char text[1024] = "";
  int result = (Dead() || !format) ? -1 : 0;
  // Formatted even when nothing will be drawn, since the log shows the result. Text beyond 1023
  // bytes is cut off.
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  if (result == 0 && S().rendering) RenderText(x, y, text, colour);
  if (Logging())
    Log("DrawTextFormatted", result,
        {I("x", x), I("y", y), I("colour", colour), T("format", Cp932ToUtf8(format)),
         T("text", Cp932ToUtf8(text))});
  return result;
}
