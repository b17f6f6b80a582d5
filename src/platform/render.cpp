// The one drawing backend, over whichever SDL renderer is current: the
// window's, or the headless screenshot surface's.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "platform/out_of_memory.h"
#include "platform/platform_internal.h"

namespace platform::detail {
namespace {

// Null when the texture cannot be made. Without the memory for the copy,
// `outOfMemory` is set when given (the caller tells it), else the line says so.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Image& image, bool keyed,
                         bool* outOfMemory = nullptr) {
  const Pixels& p = *image.pixels;
  std::unique_ptr<std::uint8_t[]> rgba(new (std::nothrow) std::uint8_t[p.rgba.size()]);
  if (!rgba) {
    if (outOfMemory)
      *outOfMemory = true;
    else
      Report("cannot make a texture", image.file.c_str(), OutOfMemory);
    return nullptr;
  }
  std::copy(p.rgba.begin(), p.rgba.end(), rgba.get());
  for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
    // Opaque draws ignore the alpha; transparent ones also drop pure black.
    if (!keyed)
      rgba[i + 3] = 255;
    else if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0)
      rgba[i + 3] = 0;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, p.width, p.height);
  if (!texture) {
    Report("cannot make a texture", image.file.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, rgba.get(), p.width * 4);
  return texture;
}

// The keyed texture is made with the image. An opaque draw that does not
// blend copies colour alone, the same from either texture, so the opaque one
// is made only for the few opaque draws that blend, on the first of them.
bool EnsureTextures(Image& image, bool* outOfMemory = nullptr) {
  SDL_Renderer* renderer = S().renderer;
  if (!renderer) return false;
  if (image.owner != renderer) {
    FreeImageTextures(image);
    image.owner = renderer;
    image.keyed = MakeTexture(renderer, image, true, outOfMemory);
  }
  return image.keyed != nullptr;
}

SDL_Texture* TextureFor(Image& image, bool transparent) {
  if (!EnsureTextures(image)) return nullptr;
  if (transparent || S().draw.blendMode == 0) return image.keyed;
  if (!image.opaque && !image.opaqueFailed) {
    image.opaque = MakeTexture(image.owner, image, false);
    image.opaqueFailed = !image.opaque;  // one line, not one a frame
  }
  return image.opaque;
}

std::uint8_t Tinted(std::uint32_t channel, int tint) {
  return static_cast<std::uint8_t>((channel & 0xffu) * static_cast<std::uint32_t>(tint) / 255u);
}

// Blend mode and opacity for one draw; `keyed` draws blend even in mode 0.
void ApplyBlend(SDL_Texture* texture, bool keyed) {
  const DrawState& d = S().draw;
  SDL_BlendMode mode = d.blendMode == 2   ? SDL_BLENDMODE_ADD
                       : d.blendMode == 1 ? SDL_BLENDMODE_BLEND
                       : keyed            ? SDL_BLENDMODE_BLEND
                                          : SDL_BLENDMODE_NONE;
  SDL_SetTextureBlendMode(texture, mode);
  SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(d.blendMode == 0 ? 255 : d.blendValue));
}

// Rendered strings, kept so that unchanged text is not rendered again each frame.
struct TextEntry {
  std::string text;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t lastUse = 0;
};
constexpr int TextCacheSize = 32;
TextEntry textCache[TextCacheSize];
SDL_Renderer* textCacheOwner = nullptr;
std::uint64_t textUses = 0;
bool textOutOfMemory = false;  // said once

}  // namespace

bool PrepareTextures(Image& image) {
  bool outOfMemory = false;
  if (!S().headless) EnsureTextures(image, &outOfMemory);
  return !outOfMemory;
}

void FreeImageTextures(Image& image) {
  if (image.opaque) SDL_DestroyTexture(image.opaque);
  if (image.keyed) SDL_DestroyTexture(image.keyed);
  image.opaque = image.keyed = nullptr;
  image.owner = nullptr;
  image.opaqueFailed = false;
}

void FreeAllTextures() {
  for (Image& image : S().images) FreeImageTextures(image);
}

void RenderClear() {
  State& s = S();
  if (!s.rendering || !s.renderer) return;
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
}

void RenderImage(Image& image, double x, double y, int srcX, int srcY, int srcW, int srcH,
                 double dstW, double dstH, double angleRadians, bool mirror, bool transparent) {
  State& s = S();
  if (!s.rendering) return;
  SDL_Texture* texture = TextureFor(image, transparent);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, static_cast<Uint8>(s.draw.tintR),
                         static_cast<Uint8>(s.draw.tintG), static_cast<Uint8>(s.draw.tintB));
  ApplyBlend(texture, transparent);
  SDL_Rect src{srcX, srcY, srcW, srcH};
  SDL_FRect dst{float(x), float(y), float(dstW), float(dstH)};
  if (angleRadians == 0.0 && !mirror) {
    SDL_RenderCopyF(s.renderer, texture, &src, &dst);
  } else {
    // SDL turns clockwise on screen for a positive angle, as the game expects.
    double degrees = angleRadians * (180.0 / 3.14159265358979323846);
    // The game's quarter turns come from a rounded pi; snap them so that the
    // software renderer takes its exact path instead of resampling.
    double quarters = std::round(degrees / 90.0);
    if (std::fabs(degrees - quarters * 90.0) < 1e-3) degrees = quarters * 90.0;
    SDL_RenderCopyExF(s.renderer, texture, &src, &dst, degrees, nullptr,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

void RenderRectangle(int x1, int y1, int x2, int y2, std::uint32_t colour, bool filled) {
  State& s = S();
  if (!s.rendering || !s.renderer) return;
  const DrawState& d = s.draw;
  SDL_BlendMode mode = d.blendMode == 2   ? SDL_BLENDMODE_ADD
                       : d.blendMode == 1 ? SDL_BLENDMODE_BLEND
                                          : SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(s.renderer, mode);
  SDL_SetRenderDrawColor(s.renderer, Tinted(colour >> 16, d.tintR), Tinted(colour >> 8, d.tintG),
                         Tinted(colour, d.tintB),
                         static_cast<Uint8>(d.blendMode == 0 ? 255 : d.blendValue));
  SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  if (filled)
    SDL_RenderFillRect(s.renderer, &rect);
  else
    SDL_RenderDrawRect(s.renderer, &rect);
}

void RenderText(int x, int y, const char* text, std::uint32_t colour) {
  State& s = S();
  if (!s.rendering || !s.renderer || !text || !*text) return;
  if (textCacheOwner != s.renderer) {
    FreeTextCache();
    textCacheOwner = s.renderer;
  }
  TextEntry* entry = nullptr;
  for (TextEntry& e : textCache)
    if (e.texture && e.text == text) entry = &e;
  if (!entry) {
    entry = &textCache[0];
    for (TextEntry& e : textCache)
      if (e.lastUse < entry->lastUse) entry = &e;
    if (entry->texture) SDL_DestroyTexture(entry->texture);
    entry->texture = nullptr;
    // Without the memory for the string the text is not drawn this time.
    try {
      entry->text = text;
      entry->texture = RenderTextTexture(s.renderer, text, entry->width, entry->height);
    } catch (const std::bad_alloc&) {
      if (!textOutOfMemory) Report("cannot draw text", nullptr, OutOfMemory);
      textOutOfMemory = true;
    }
    if (!entry->texture) {
      entry->text.clear();
      return;
    }
  }
  entry->lastUse = ++textUses;
  // Glyphs are rendered white once; the colour and tint come from the colour mod.
  const DrawState& d = s.draw;
  SDL_SetTextureColorMod(entry->texture, Tinted(colour >> 16, d.tintR),
                         Tinted(colour >> 8, d.tintG), Tinted(colour, d.tintB));
  ApplyBlend(entry->texture, true);
  SDL_Rect dst{x, y, entry->width, entry->height};
  SDL_RenderCopy(s.renderer, entry->texture, nullptr, &dst);
}

void FreeTextCache() {
  for (TextEntry& e : textCache) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = TextEntry{};
  }
  textCacheOwner = nullptr;
  textUses = 0;
}

}  // namespace platform::detail

namespace platform {
std::string RendererName() {
  const detail::State& s = detail::S();
  SDL_RendererInfo info;
  if (!s.rendering || !s.renderer || SDL_GetRendererInfo(s.renderer, &info) != 0) return "";
  return info.name;
}
}  // namespace platform
