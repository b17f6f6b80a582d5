// The frame around the play field: the side panel (used on both sides, so it is
// symmetric), the top and bottom edges, and the game's name over the left panel.
#include <cmath>

#include "noise.h"
#include "output.h"
#include "palette.h"
#include "text.h"

using namespace art;

namespace {

enum class Look { Panel, EdgeTop, EdgeBottom, PanelTitle };

struct FrameImage {
  const char* file;
  int w, h;
  Look look;
  Kind kind;
};

const FrameImage frameImages[] = {
    {"img/block.png", 140, 480, Look::Panel, Kind::Opaque},
    {"img/blockUpper.png", 360, 12, Look::EdgeTop, Kind::Opaque},
    {"img/blockUnder.png", 360, 9, Look::EdgeBottom, Kind::Opaque},
    {"img/title2.png", 140, 480, Look::PanelTitle, Kind::Sprite},
};

void Panel(Canvas& c) {
  const int w = c.w, h = c.h;
  // Brushed dark steel.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float grain = Fbm(x / 40.0f, y / 1.5f, 0, 0, 2, 77);
      float cloud = Fbm(x / 60.0f, y / 60.0f, 0, 0, 3, 78);
      Colour col = Mix(Rgb(22, 26, 42), Rgb(36, 42, 64), grain * 0.4f + cloud * 0.6f);
      float* d = c.at(x, y);
      d[0] = col.r, d[1] = col.g, d[2] = col.b, d[3] = 1;
    }
  // Trim along both long edges: a bright line, a dark groove and a teal light line.
  for (float s : {0.0f, 1.0f}) {
    float x0 = s == 0 ? 0.0f : w - 6.0f;
    Fill(c, Box(x0 + 3, h / 2.0f, 3, h / 2.0f + 1),
         Linear(x0, 0, x0 + 6, 0,
                {{0, Rgb(90, 100, 130)}, {0.5f, Rgb(150, 162, 190)}, {1, Rgb(60, 68, 92)}}));
    float lx = s == 0 ? 8.5f : w - 8.5f;
    Fill(c, Box(lx, h / 2.0f, 0.7f, h / 2.0f + 1), Solid(Rgb(40, 170, 180, 0.8f)));
  }
  // A recessed inner plate with a bevel (light from the upper left).
  Shape inner = Box(w / 2.0f, h / 2.0f, w / 2.0f - 14, h / 2.0f - 14, 6);
  Fill(c, Grow(inner, 1.5f), Solid(Rgb(70, 80, 110)));
  Fill(c, inner, [&](float x, float y) {
    Colour base = Mix(Rgb(16, 18, 32), Rgb(24, 28, 46), Fbm(x / 30, y / 30, 0, 0, 3, 79));
    return base;
  });
  Fill(c, Subtract(inner, Grow(inner, -2)),
       Linear(14, 14, w - 14.0f, h - 14.0f, {{0, Rgb(8, 10, 18)}, {1, Rgb(60, 70, 96)}}));
  // A faint hexagonal grid in the plate.
  Fill(c, inner, [&](float x, float y) {
    float hx = x / 12.0f, hy = y / 10.4f;
    float row = std::floor(hy);
    float off = std::fmod(row, 2.0f) * 0.5f;
    float fx = hx + off - std::floor(hx + off) - 0.5f, fy = hy - row - 0.5f;
    float line = Smooth(0.42f, 0.5f, std::max(std::fabs(fx), std::fabs(fy)));
    return Rgb(70, 110, 160, 0.10f * line);
  });
  // Screws in the corners of the plate.
  for (float sx : {20.0f, w - 20.0f})
    for (float sy : {20.0f, h - 20.0f}) {
      Fill(c, Circle(sx, sy, 3.2f),
           Radial(sx - 1, sy - 1, 4.5f, {{0, Rgb(170, 180, 204)}, {1, Rgb(50, 56, 78)}}));
      Fill(c, Capsule(sx - 1.8f, sy + 1.8f, sx + 1.8f, sy - 1.8f, 0.5f), Solid(Rgb(30, 34, 50)));
    }
}

void Edge(Canvas& c, bool top) {
  const int w = c.w, h = c.h;
  Fill(c, Box(w / 2.0f, h / 2.0f, w / 2.0f + 1, h / 2.0f + 1),
       Linear(0, 0, 0, float(h),
              {{0, Rgb(120, 132, 160)}, {0.4f, Rgb(70, 80, 108)}, {1, Rgb(30, 34, 52)}}));
  // The light line on the side that faces the field.
  float ly = top ? h - 2.0f : 1.5f;
  Fill(c, Box(w / 2.0f, ly, w / 2.0f + 1, 0.6f), Solid(Rgb(60, 210, 220)));
  Fill(c, Box(w / 2.0f, top ? h - 0.5f : 0.5f, w / 2.0f + 1, 0.5f), Solid(Rgb(14, 16, 26)));
  // Rivets every 30 px.
  for (int x = 15; x < w; x += 30) {
    float cy = top ? (h - 2) / 2.0f : (h + 3) / 2.0f;
    Fill(c, Circle(x + 0.5f, cy, 1.4f),
         Radial(x, cy - 0.5f, 2, {{0, Rgb(200, 210, 230)}, {1, Rgb(60, 66, 90)}}));
  }
}

void PanelTitle(Canvas& c) {
  // The name runs up the panel, bottom to top, in the text style, with a light line.
  TextStyle s;
  s.fill = {{0, Rgb(255, 255, 255)},
            {0.46f, Rgb(206, 232, 255)},
            {0.54f, Rgb(120, 176, 240)},
            {1, Rgb(72, 118, 214)}};
  s.outline = pal::Ink;
  s.outlineWidth = 2.0f;
  s.glow = Rgb(60, 150, 255, 0.6f);
  s.glowRadius = 6.0f;
  int size = 64;
  Mask m;
  for (; size > 10; size -= 2) {
    m = RotateLeft(RenderText("Sorvanne", size, 2.0f));
    if (m.w <= c.w - 50 && m.h <= c.h - 80) break;
  }
  int x = (c.w - m.w) / 2, y = (c.h - m.h) / 2;
  DrawStyledMask(c, m, x, y, s);
  float lx = x + m.w + 10.0f;
  Fill(c, Box(lx, c.h / 2.0f, 1.0f, m.h / 2.0f + 10, 1),
       Linear(0, float(y), 0, float(y + m.h),
              {{0, Rgb(80, 200, 255, 0)},
               {0.5f, Rgb(160, 230, 255, 0.9f)},
               {1, Rgb(80, 200, 255, 0)}}));
}

}  // namespace

void MakeFrameArt(Output& out) {
  for (const auto& f : frameImages) {
    Canvas c(f.w, f.h, f.kind == Kind::Opaque ? Rgb(0, 0, 0) : Colour{});
    switch (f.look) {
      case Look::Panel: Panel(c); break;
      case Look::EdgeTop: Edge(c, true); break;
      case Look::EdgeBottom: Edge(c, false); break;
      case Look::PanelTitle: PanelTitle(c); break;
    }
    out.Png(f.file, c, f.kind);
  }
}
