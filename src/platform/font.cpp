// The default font: IPAGothic at 16 px, found through fontconfig.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <new>

#include "platform/out_of_memory.h"
#include "platform/platform_internal.h"

namespace platform::detail {
namespace {

// Text drawing opens the font on first use: RenderTextTexture calls OpenFont, which starts
// SDL_ttf, asks fontconfig for a file and keeps the opened font in the shared State. A failure is
// remembered there too, so later texts get null without a new search. CloseFont undoes all of it,
// and the next text starts over.
constexpr int FontPixels = 16;
// Kept outside State, so replacing State cannot lose track of whether TTF_Quit is still owed.
bool ttfStarted = false;

// The file fontconfig picks for the family; any face it offers when IPAGothic is missing.
std::string FindFontFile(const char* family) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return file;
  // FcFontMatch expects a pattern that has been through both substitutions, so they come first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* path = nullptr;
    // The string belongs to the match, so it is copied into `file` before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

bool OpenFont() {
  State& s = S();
  if (s.font) return true;
  if (s.fontTried) return false;
  // Set before the attempt, so every way of failing below is reported once, not once for each text
  // drawn.
  s.fontTried = true;
  if (!ttfStarted) {
    if (TTF_Init() != 0) {
      Report("cannot start the font engine", nullptr, TTF_GetError());
      return false;
    }
    ttfStarted = true;
  }
  std::string file;
  try {
    file = FindFontFile("IPAGothic");
  } catch (const std::bad_alloc&) {
    Report("cannot open the font", nullptr, OutOfMemory);
    return false;
  }
  if (file.empty()) {
    Report("cannot open the font", nullptr, "fontconfig offers none");
    return false;
  }
  s.font = TTF_OpenFont(file.c_str(), FontPixels);
  if (!s.font) {
    Report("cannot open the font", file.c_str(), TTF_GetError());
    return false;
  }
  return true;
}

void CloseFont() {
  State& s = S();
  // The font has to be closed while SDL_ttf is still running, hence before TTF_Quit.
  if (s.font) TTF_CloseFont(s.font);
  s.font = nullptr;
  s.fontTried = false;
  if (ttfStarted) TTF_Quit();
  ttfStarted = false;
}

SDL_Texture* RenderTextTexture(SDL_Renderer* renderer, const char* text, int& width, int& height) {
  if (!OpenFont()) return nullptr;
  std::string utf8 = Cp932ToUtf8(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(S().font, utf8.c_str(),
                                                SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  // Read before the surface is freed; both are set even when the texture is null.
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace platform::detail

// fontconfig leaks a little while parsing its own configuration (inside
// expat callbacks, nothing we hold); keep sanitizer builds quiet about it.
#if defined(__SANITIZE_ADDRESS__)
#define SORVANNE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVANNE_ASAN 1
#endif
#endif
#ifdef SORVANNE_ASAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
