// Headless screenshots: a pass drawn by the software renderer onto a surface
// of the screen's size, then written as PNG (unless no file is named). Needs
// no display.
#include <SDL2/SDL.h>
#include <png.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform::detail {

// Draws a frame in memory and saves it as PNG. The surface and its software renderer are made on
// the first call and kept in the shared state for later shots, and s.rendering is on only between
// begin and finish. Finishing flushes the drawing, repacks the pixels as RGB bytes and hands them
// to the PNG writer. An empty file name still draws but writes nothing, and its failure is not
// counted in shotsFailed.
bool BeginScreenshot(const std::string& file) {
  State& s = S();
  if (!s.shotSurface) {
    s.shotSurface = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
    if (s.shotSurface) s.renderer = SDL_CreateSoftwareRenderer(s.shotSurface);
    if (!s.renderer) {
      Report("cannot render the screenshot", file.c_str(), SDL_GetError());
      DestroyScreenshotRenderer();
      if (!file.empty()) s.shotsFailed += 1;
      return false;
    }
  }
  s.rendering = true;
  s.shotFile = file;
  return true;
}

void FinishScreenshot() {
  State& s = S();
  s.rendering = false;
  if (!s.renderer || !s.shotSurface) return;
  // SDL may hold draw calls in a batch; without the flush the surface could lack the last of them.
  SDL_RenderFlush(s.renderer);
  if (s.shotFile.empty()) return;  // rendered only, for timing
  SDL_Surface* surface = s.shotSurface;
  std::vector<std::uint8_t> rgb(std::size_t(surface->w) * surface->h * 3);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so the row is found in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      std::uint8_t* out = &rgb[(std::size_t(y) * surface->w + x) * 3];
      // A pixel 0xFF204060 becomes the bytes 20, 40, 60 in hex; the alpha is dropped.
      out[0] = std::uint8_t(row[x] >> 16);
      out[1] = std::uint8_t(row[x] >> 8);
      out[2] = std::uint8_t(row[x]);
    }
  }
  SDL_UnlockSurface(surface);
  if (!WritePng(s.shotFile, surface->w, surface->h, rgb.data())) {
    Report("cannot write the screenshot", s.shotFile.c_str(), nullptr);
    s.shotsFailed += 1;
  }
}

void DestroyScreenshotRenderer() {
  State& s = S();
  if (!s.shotSurface) return;
  // Textures belong to the renderer, so they go before it, and the renderer goes before the
  // surface it draws on.
  FreeTextCache();
  FreeAllTextures();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  s.renderer = nullptr;
  SDL_FreeSurface(s.shotSurface);
  s.shotSurface = nullptr;
  s.rendering = false;
}

bool WritePng(const std::string& file, int width, int height, const std::uint8_t* rgb) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call jumps back here with a nonzero value, so this one branch
  // cleans up for those too.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + std::size_t(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk can show only here and must count as a
  // failure.
  return std::fclose(f) == 0;
}

}  // namespace platform::detail
