/*
 * Turns UTF-8 text into coverage masks with FreeType and paints them onto canvases in layers.
 * RenderText lays the decoded glyphs along a baseline and crops to the ink; Dilate thickens such a
 * mask into a rim. DrawStyledText renders at several sizes to find one for its box, then hands the
 * mask to DrawStyledMask, which lays glow, rim and fill in that order. One font face, opened at
 * first use, is shared behind the lock in RenderText.
 */
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

namespace {

// Call with RenderText's lock held: the first call opens the face without guarding itself, and
// later calls return the same one. A font that cannot be opened ends the program.
FT_Face BoldFace() {
  static FT_Library library = nullptr;
  static FT_Face face = nullptr;
  if (!face) {
    if (FT_Init_FreeType(&library) || FT_New_Face(library, BoldFont, 0, &face)) {
      std::fprintf(stderr, "assetgen: cannot open the font %s\n", BoldFont);
      std::exit(1);
    }
  }
  return face;
}

std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes, and 0xC3 0xA9
    // becomes (3 << 6) | 0x29 = 0xE9. The input is taken to be valid UTF-8.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

Mask RenderText(const std::string& text, int pixelSize, float tracking) {
  // One face serves every family; FreeType wants one user of a face at a time.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  FT_Face face = BoldFace();
  FT_Set_Pixel_Sizes(face, 0, pixelSize);
  struct Glyph {
    int x, y, w, h;
    std::vector<unsigned char> bits;
  };
  std::vector<Glyph> glyphs;
  float pen = 0;
  FT_UInt prev = 0;
  for (char32_t cp : Decode(text)) {
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (prev && index) {
      FT_Vector k;
      FT_Get_Kerning(face, prev, index, FT_KERNING_DEFAULT, &k);
      // FreeType gives kerning and advance in 1/64 pixel.
      pen += k.x / 64.0f;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    // Positions are relative to the baseline with y growing downward, so the top row is
    // -bitmap_top. The bits are copied because the next FT_Load_Glyph overwrites the slot.
    Glyph out{int(std::lround(pen)) + g->bitmap_left,
              -g->bitmap_top,
              int(g->bitmap.width),
              int(g->bitmap.rows),
              {}};
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) out.bits.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
    glyphs.push_back(std::move(out));
    pen += g->advance.x / 64.0f + tracking;
    prev = index;
  }
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (const auto& g : glyphs) {
    if (g.w == 0 || g.h == 0) continue;
    x0 = std::min(x0, g.x), y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.w), y1 = std::max(y1, g.y + g.h);
  }
  Mask m;
  // Without ink, as with empty text or spaces alone, x1 is still below x0 and the result is a 0 by
  // 0 mask.
  if (x1 <= x0) return m;
  m.w = x1 - x0, m.h = y1 - y0;
  m.baseline = -y0;
  m.v.assign(std::size_t(m.w) * m.h, 0.0f);
  for (const auto& g : glyphs)
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        float& d = m.v[std::size_t(g.y + y - y0) * m.w + (g.x + x - x0)];
        // Neighbouring glyph boxes can overlap; taking the maximum keeps coverage within 1.
        d = std::max(d, g.bits[std::size_t(y) * g.w + x] / 255.0f);
      }
  return m;
}

// The right-hand column becomes the top row. The result's baseline stays 0.
Mask RotateLeft(const Mask& m) {
  Mask r;
  r.w = m.h, r.h = m.w;
  r.v.assign(m.v.size(), 0.0f);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      r.v[std::size_t(m.w - 1 - x) * r.w + y] = m.v[std::size_t(y) * m.w + x];
  return r;
}

Mask Dilate(const Mask& m, float radius) {
  int pad = int(std::ceil(radius)) + 1;
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -pad; dy <= pad; ++dy)
    for (int dx = -pad; dx <= pad; ++dx) {
      // With radius 2, an offset at distance 2 weighs 0.5 and one at 3 weighs 0, so a pad of 3
      // holds the whole disc and the writes below stay inside r.
      float weight = Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
      if (weight > 0) taps.push_back({dx, dy, weight});
    }
  Mask r;
  r.w = m.w + 2 * pad, r.h = m.h + 2 * pad;
  r.baseline = m.baseline + pad;
  r.v.assign(std::size_t(r.w) * r.h, 0.0f);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float a = m.v[std::size_t(y) * m.w + x];
      if (a <= 0) continue;
      for (const Tap& t : taps) {
        float& d = r.v[std::size_t(y + pad + t.dy) * r.w + (x + pad + t.dx)];
        d = std::max(d, a * t.weight);
      }
    }
  return r;
}

void PaintMask(Canvas& c, const Mask& m, int ox, int oy, const Paint& p, Blend mode) {
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float a = m.v[std::size_t(y) * m.w + x];
      if (a <= 0) continue;
      c.Put(ox + x, oy + y, p(ox + x + 0.5f, oy + y + 0.5f), a, mode);
    }
}

void DrawStyledMask(Canvas& c, const Mask& m, int x, int y, const TextStyle& style) {
  Mask rim = Dilate(m, style.outlineWidth);
  // Recovers the margin Dilate added, 3 for an outline width of 2, so the rim lines up around the
  // fill.
  int pad = (rim.w - m.w) / 2;
  if (style.glow.a > 0) {
    Canvas glow(c.w, c.h);
    PaintMask(glow, rim, x - pad, y - pad, Solid(style.glow));
    Canvas soft = Blur(glow, style.glowRadius);
    Draw(c, soft, 0, 0, Blend::Over);
  }
  PaintMask(c, rim, x - pad, y - pad, Solid(style.outline));
  float top = float(y), height = float(std::max(1, m.h));
  Stops fill = style.fill;
  PaintMask(c, m, x, y, [&](float, float py) { return Ramp(fill, (py - top) / height); });
}

Placed DrawStyledText(Canvas& c, const std::string& text, int boxX, int boxY, int boxW, int boxH,
                      const TextStyle& style, Align align, int margin) {
  int rim = int(std::ceil(style.outlineWidth));
  auto fits = [&](int size) {
    Mask m = RenderText(text, size, style.tracking), line = RenderText("Hg", size);
    return m.w + 2 * (rim + margin) <= boxW && line.h + 2 * (rim + margin) <= boxH;
  };
  // The largest size that fits, by bisection (ink grows with size).
  int lo = 6, hi = std::min(style.maxPixelSize, boxH * 2);
  while (lo < hi) {
    // Rounding up makes lo = mid move on; with lo 6 and hi 7, rounding down would repeat 6 for
    // ever. Size 6 itself is not tested and serves as the floor.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  int size = lo;
  Mask m = RenderText(text, size, style.tracking), line = RenderText("Hg", size);
  int x = align == Align::Centre ? boxX + (boxW - m.w) / 2
          : align == Align::Left ? boxX + rim + margin
                                 : boxX + boxW - rim - margin - m.w;
  // Centring the "Hg" line and not the text itself keeps the baseline the same for words with and
  // without descenders, given equal boxes and sizes.
  int baselineY = boxY + (boxH - line.h) / 2 + line.baseline;
  int y = baselineY - m.baseline;
  DrawStyledMask(c, m, x, y, style);
  // The rectangle counts the rim but not the glow.
  return {x - rim, y - rim, m.w + 2 * rim, m.h + 2 * rim, size};
}

}  // namespace art
