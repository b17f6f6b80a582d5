// The scrolling stage backgrounds (each wraps vertically: its top row continues its
// bottom row), the bomb backdrop and the seven thunder frames.
// Backgrounds stay in the darker half of the value range so bullets stand out.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "noise.h"
#include "output.h"
#include "parallel.h"

using namespace art;

namespace {

enum class Look { CloudSky, Fortress, Nebula, BombBackdrop, Thunder };

struct Background {
  const char* file;
  int w, h;
  Look look;
  bool jpeg;
  std::uint32_t seed;
};

const Background backgrounds[] = {
    {"img/kumo.jpg", 480, 1280, Look::CloudSky, true, 101},
    {"img/background0.png", 360, 480, Look::Fortress, false, 202},
    {"img/background3.png", 360, 480, Look::Nebula, false, 303},
    {"img/bonji1[1].jpg", 480, 480, Look::BombBackdrop, true, 404},
    {"img/thunder0.png", 360, 480, Look::Thunder, false, 500},
    {"img/thunder1.png", 360, 480, Look::Thunder, false, 501},
    {"img/thunder2.png", 360, 480, Look::Thunder, false, 502},
    {"img/thunder3.png", 360, 480, Look::Thunder, false, 503},
    {"img/thunder4.png", 360, 480, Look::Thunder, false, 504},
    {"img/thunder5.png", 360, 480, Look::Thunder, false, 505},
    {"img/thunder6.png", 360, 480, Look::Thunder, false, 506},
};

void SetPixel(Canvas& c, int x, int y, Colour col) {
  float* d = c.at(x, y);
  d[0] = Clamp01(col.r), d[1] = Clamp01(col.g), d[2] = Clamp01(col.b), d[3] = 1;
}

// Stage 1: a dusk sky seen over a sea of clouds, their tops lit warm from ahead (the
// top of the screen), deep indigo in the gaps.
void CloudSky(Canvas& c, std::uint32_t seed) {
  const float cell = 160.0f;
  const int period = int(c.h / cell);  // lattice cells per picture height: wraps exactly
  // The full density for the shapes, a smoother one (fewer octaves) for the light.
  std::vector<float> density(std::size_t(c.w) * c.h), smooth(density.size());
  ParallelFor(c.h, [&](int y) {
    for (int x = 0; x < c.w; ++x) {
      density[std::size_t(y) * c.w + x] = Fbm(x / cell, y / cell, 0, period, 6, seed, 0.55f);
      smooth[std::size_t(y) * c.w + x] = Fbm(x / cell, y / cell, 0, period, 3, seed, 0.55f);
    }
  });
  auto index = [&](int x, int y) {
    y = ((y % c.h) + c.h) % c.h;
    return std::size_t(y) * c.w + std::clamp(x, 0, c.w - 1);
  };
  auto at = [&](int x, int y) { return density[index(x, y)]; };
  auto soft = [&](int x, int y) { return smooth[index(x, y)]; };
  ParallelFor(c.h, [&](int y) {
    for (int x = 0; x < c.w; ++x) {
      float d = at(x, y);
      float cover = Smooth(0.47f, 0.56f, d);
      float thick = Smooth(0.5f, 0.75f, d);
      // Faces toward the light: denser here than a little way ahead.
      float lit = Clamp01((at(x, y) - at(x - 2, y - 8)) * 5.0f +
                          (soft(x, y) - soft(x - 3, y - 12)) * 9.0f);
      float shade = Clamp01((soft(x, y) - soft(x + 3, y + 12)) * 10.0f);
      float haze = Fbm(x / 64.0f, y / 64.0f, 0, c.h / 64, 4, seed + 31);
      Colour sky = Mix(Rgb(10, 13, 40), Rgb(30, 24, 66), haze);
      Colour body = Mix(Rgb(52, 46, 96), Rgb(104, 86, 136), thick);
      body = Mix(body, Rgb(34, 30, 70), shade * 0.6f);
      Colour col = Mix(body, Rgb(238, 150, 118), lit * (0.45f + 0.4f * thick));
      SetPixel(c, x, y, Mix(sky, col, cover));
    }
  });
}

// Stage 2: a mechanical fortress seen from above: steel plates in rows, a central
// trench, pipes, vents and teal lights. Every feature is drawn at y, y - h and y + h.
void Fortress(Canvas& c, std::uint32_t seed) {
  const int w = c.w, h = c.h;
  Rng rng(seed);
  // Plates: rows of 60 px, columns of varying width; each its own shade and bevel.
  ParallelFor(h, [&](int y) {
    for (int x = 0; x < w; ++x) {
      float grain = Fbm(x / 3.0f, y / 24.0f, 0, h / 24, 2, seed + 3);
      float dirt = Fbm(x / 48.0f, y / 48.0f, 0, h / 48, 4, seed + 4);
      Colour col = Mix(Rgb(26, 32, 42), Rgb(46, 54, 66), grain * 0.5f + dirt * 0.5f);
      SetPixel(c, x, y, col);
    }
  });
  const int rowH = 60;
  for (int row = 0; row < h / rowH; ++row) {
    int y0 = row * rowH;
    int x = 0;
    while (x < w) {
      int pw = rng.Int(3, 7) * 12;
      if (x + pw > w - 24) pw = w - x;
      float shade = rng.Range(-0.06f, 0.06f);
      for (int yy = y0; yy < y0 + rowH; ++yy)
        for (int xx = x; xx < x + pw && xx < w; ++xx) {
          float* d = c.at(xx, yy);
          float k = 1.0f + shade;
          bool top = yy == y0 + 1, left = xx == x + 1, bottom = yy == y0 + rowH - 1,
               right = xx == x + pw - 1;
          if (yy == y0 || xx == x)
            k = 0.45f;
          else if (top || left)
            k = 1.35f;
          else if (bottom || right)
            k = 0.7f;
          for (int ch = 0; ch < 3; ++ch) d[ch] = Clamp01(d[ch] * k);
        }
      // Rivets in the plate's corners.
      for (int cy : {y0 + 5, y0 + rowH - 6})
        for (int cx2 : {x + 5, x + pw - 6}) {
          FillNear(c, Circle(cx2 + 0.5f, cy + 0.5f, 1.6f),
                   Radial(cx2, cy, 2.2f, {{0, Rgb(130, 140, 156)}, {1, Rgb(40, 44, 54)}}), cx2, cy,
                   4);
        }
      x += pw;
    }
  }
  auto wrapped = [&](auto draw) {
    for (float dy : {-float(h), 0.0f, float(h)}) draw(dy);
  };
  // The central trench with a conveyor of slats (12 px apart: 40 to the picture).
  Fill(c, Box(w / 2.0f, h / 2.0f, 34, h / 2.0f + 2),
       Linear(w / 2.0f - 34, 0, w / 2.0f + 34, 0,
              {{0, Rgb(14, 16, 22)}, {0.5f, Rgb(26, 30, 38)}, {1, Rgb(12, 14, 20)}}));
  for (int y = 0; y < h; y += 12)
    Fill(c, Box(w / 2.0f, y + 6.0f, 26, 3.5f, 1),
         Linear(0, y + 2.5f, 0, y + 9.5f, {{0, Rgb(70, 78, 92)}, {1, Rgb(34, 38, 48)}}));
  for (float s : {-1.0f, 1.0f}) {
    float ex = w / 2.0f + s * 35;
    Fill(c, Box(ex, h / 2.0f, 2.5f, h / 2.0f + 2),
         Linear(ex - 2.5f, 0, ex + 2.5f, 0, {{0, Rgb(90, 100, 118)}, {1, Rgb(40, 46, 58)}}));
    // Teal guide lights along the trench, every 40 px (480 / 40: they wrap).
    for (int y = 20; y < h; y += 40) {
      Canvas glow(24, 24);
      Fill(glow, Circle(12, 12, 3), Solid(Rgb(40, 230, 210)));
      Draw(c, Blur(glow, 4), int(ex) - 12, y - 12, Blend::Add, 0.6f);
      FillNear(c, Circle(ex, y + 0.5f, 1.6f), Solid(Rgb(170, 255, 240)), ex, y, 4);
    }
  }
  // Pipes along both sides, joined by clamps.
  for (float px : {22.0f, 34.0f, w - 22.0f, w - 34.0f}) {
    Fill(c, Box(px, h / 2.0f, 4.5f, h / 2.0f + 2),
         Linear(px - 4.5f, 0, px + 4.5f, 0,
                {{0, Rgb(40, 46, 58)}, {0.35f, Rgb(120, 130, 148)}, {1, Rgb(28, 32, 42)}}));
    for (int y = 30; y < h; y += 80) Fill(c, Box(px, float(y), 6, 2.5f, 1), Solid(Rgb(70, 78, 92)));
  }
  // Hatches, vents and lights placed by the seed; each drawn wrapped.
  struct Feature {
    int kind;
    float x, y;
  };
  std::vector<Feature> features;
  const float spots[][2] = {{80, 40},  {280, 110}, {100, 190}, {260, 270},
                            {86, 350}, {276, 430}, {120, 460}, {246, 20}};
  for (int i = 0; i < 8; ++i)
    features.push_back({i % 3, spots[i][0] + rng.Range(-8, 8), spots[i][1]});
  for (const auto& f : features)
    wrapped([&](float dy) {
      float x = f.x, y = f.y + dy;
      if (y < -60 || y > h + 60) return;
      if (f.kind == 0) {  // round hatch
        FillNear(c, Circle(x, y, 17), Solid(Rgb(16, 18, 24)), x, y, 20);
        FillNear(c, Circle(x, y, 15),
                 Bevel(Circle(x, y, 15),
                       Linear(0, y - 15, 0, y + 15, {{0, Rgb(78, 88, 104)}, {1, Rgb(40, 46, 58)}}),
                       3, 0.5f),
                 x, y, 18);
        FillNear(c, Ring(x, y, 9, 1.0f), Solid(Rgb(28, 32, 40)), x, y, 12);
        for (int k = 0; k < 4; ++k) {
          float a = k * 1.5708f + 0.785f;
          FillNear(c, Circle(x + 12 * std::cos(a), y + 12 * std::sin(a), 1.3f),
                   Solid(Rgb(130, 140, 156)), x, y, 16);
        }
      } else if (f.kind == 1) {  // vent grille
        FillNear(c, Box(x, y, 22, 14, 2), Solid(Rgb(14, 16, 22)), x, y, 26);
        for (int k = -5; k <= 5; ++k)
          FillNear(c, Box(x + k * 3.8f, y, 1.1f, 11, 0.5f), Solid(Rgb(62, 70, 84)), x, y, 26);
      } else {  // light box
        FillNear(c, Box(x, y, 10, 6, 1.5f), Solid(Rgb(20, 24, 30)), x, y, 14);
        Canvas glow(40, 40);
        Fill(glow, Box(20, 20, 7, 3, 1), Solid(Rgb(40, 230, 210)));
        Draw(c, Blur(glow, 4), int(x) - 20, int(y) - 20, Blend::Add, 0.5f);
        FillNear(c, Box(x, y, 7, 3, 1), Solid(Rgb(120, 255, 235)), x, y, 10);
      }
    });
  // Hazard stripes across the trench edges every 240 px (two per picture).
  for (int y : {100, 340})
    for (int s = -1; s <= 1; s += 2) {
      float bx = w / 2.0f + s * 52;
      Fill(c, Box(bx, float(y), 12, 5), [&](float x, float yy) {
        float u = std::fmod(x + yy + 1000.0f, 8.0f);
        return u < 4 ? Rgb(150, 120, 30) : Rgb(26, 24, 20);
      });
    }
}

// Stage 3: a nebula of violet and crimson gas with sparse stars.
void Nebula(Canvas& c, std::uint32_t seed) {
  const int h = c.h;
  ParallelFor(c.h, [&](int y) {
    for (int x = 0; x < c.w; ++x) {
      float fx = float(x), fy = float(y);
      float gas = Fbm(fx / 120, fy / 120, 0, h / 120, 6, seed);
      float warm = Fbm(fx / 80, fy / 80, 0, h / 80, 5, seed + 17);
      float dust = Fbm(fx / 30, fy / 30, 0, h / 30, 3, seed + 23);
      float g = Smooth(0.35f, 0.8f, gas);
      Colour col = Mix(Rgb(6, 4, 18), Rgb(70, 30, 110), g);
      col = Mix(col, Rgb(150, 30, 70), Smooth(0.5f, 0.8f, warm) * g * 0.8f);
      col = Mix(col, Rgb(6, 4, 16), Smooth(0.5f, 0.75f, dust) * 0.45f);
      SetPixel(c, x, y, col);
    }
  });
  // Stars: positions taken modulo the height, so they wrap with the picture.
  Rng rng(seed + 99);
  for (int i = 0; i < 140; ++i) {
    float x = rng.Range(0, float(c.w)), y = rng.Range(0, float(h));
    float size = rng.Unit() < 0.9f ? rng.Range(0.5f, 0.9f) : rng.Range(1.0f, 1.6f);
    Colour col = Mix(Rgb(255, 255, 255),
                     rng.Unit() < 0.5f ? Rgb(180, 200, 255) : Rgb(255, 200, 220), 0.4f);
    for (float dy : {-float(h), 0.0f, float(h)})
      FillNear(c, Circle(x, y + dy, size), Solid(WithAlpha(col, 0.55f + 0.4f * rng.Unit())), x,
               y + dy, 4);
  }
}

// The bomb backdrop: a burst of power in deep blue and violet, rays and rings of
// marks around a white-hot centre.
void BombBackdrop(Canvas& c, std::uint32_t seed) {
  float cx = c.w / 2.0f, cy = c.h / 2.0f;
  ParallelFor(c.h, [&](int y) {
    for (int x = 0; x < c.w; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float r = Len(dx, dy), a = std::atan2(dy, dx);
      float rays = std::pow(0.5f + 0.5f * std::cos(a * 16), 3.0f);
      float swirl = Fbm(a * 2.5f + r / 70, r / 50, 0, 0, 4, seed);
      Colour col = Ramp({{0, Rgb(210, 225, 255)},
                         {0.1f, Rgb(100, 130, 245)},
                         {0.42f, Rgb(48, 40, 150)},
                         {1, Rgb(10, 8, 40)}},
                        r / 300);
      col = Mix(col, Rgb(150, 110, 255), rays * swirl * 0.5f * Clamp01(1.1f - r / 300));
      SetPixel(c, x, y, col);
    }
  });
  Colour line = Rgb(190, 210, 255, 0.7f);
  Fill(c, Ring(cx, cy, 64, 1.4f), Solid(line));
  Fill(c, Ring(cx, cy, 186, 1.4f), Solid(line));
  // Dashed rings of marks, the inner one in long arcs.
  for (int k = 0; k < 48; ++k) {
    float a = k * 6.2831853f / 48;
    Fill(c,
         Capsule(cx + 120 * std::cos(a), cy + 120 * std::sin(a), cx + 132 * std::cos(a),
                 cy + 132 * std::sin(a), 1.1f),
         Solid(line));
  }
  for (int k = 0; k < 6; ++k) {
    float a0 = k * 1.0471976f + 0.15f, a1 = a0 + 0.75f;
    Fill(
        c,
        [&](float x, float y) {
          float a = std::atan2(y - cy, x - cx);
          if (a < 0) a += 6.2831853f;
          float inside = (a >= a0 && a <= a1) || (a + 6.2831853f >= a0 && a + 6.2831853f <= a1)
                             ? -1.0f
                             : 1.0f;
          return std::max(std::fabs(Len(x - cx, y - cy) - 96) - 3.0f, inside * 2.0f);
        },
        Solid(Rgb(200, 220, 255, 0.55f)));
  }
  Canvas glow(c.w, c.h);
  Fill(glow, Circle(cx, cy, 40), Solid(Rgb(160, 190, 255)));
  Draw(c, Blur(glow, 30), 0, 0, Blend::Add, 0.6f);
}

// Branching lightning from the top edge down, white cores in blue-violet light, on
// pure black (drawn additively).
void Bolt(Canvas& core, Canvas& glow, Rng& rng, float x0, float y0, float x1, float y1, float width,
          int depth) {
  std::vector<Pt> pts{{x0, y0}, {x1, y1}};
  // Midpoint displacement, the offset halving with each level.
  float spread = Len(x1 - x0, y1 - y0) * 0.22f;
  for (int level = 0; level < 6; ++level) {
    std::vector<Pt> next;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      Pt a = pts[i], b = pts[i + 1];
      next.push_back(a);
      next.push_back({(a.x + b.x) / 2 + rng.Gauss() * spread * 0.5f,
                      (a.y + b.y) / 2 + rng.Gauss() * spread * 0.12f});
    }
    next.push_back(pts.back());
    pts.swap(next);
    spread *= 0.55f;
  }
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    Pt a = pts[i], b = pts[i + 1];
    float t = float(i) / float(pts.size());
    float wd = width * (1.0f - 0.5f * t);
    float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2,
          reach = Len(b.x - a.x, b.y - a.y) / 2 + wd + 6;
    FillNear(core, Capsule(a.x, a.y, b.x, b.y, wd), Solid(Rgb(255, 255, 255)), mx, my, reach);
    FillNear(glow, Capsule(a.x, a.y, b.x, b.y, wd + 3), Solid(Rgb(110, 120, 255)), mx, my,
             reach + 3);
    if (depth < 2 && rng.Unit() < 0.06f) {
      float dir = rng.Unit() < 0.5f ? -1.0f : 1.0f;
      float len = rng.Range(60, 160) / float(depth + 1);
      Bolt(core, glow, rng, a.x, a.y, a.x + dir * len * 0.7f, a.y + len, wd * 0.6f, depth + 1);
    }
  }
}

void Thunder(Canvas& c, std::uint32_t seed) {
  Rng rng(seed);
  Canvas core(c.w, c.h), glow(c.w, c.h);
  int bolts = 2 + int(seed % 2);
  for (int i = 0; i < bolts; ++i) {
    float x0 = rng.Range(40, float(c.w) - 40), x1 = x0 + rng.Range(-120, 120);
    Bolt(core, glow, rng, x0, -4, x1, float(c.h) + 4, rng.Range(1.2f, 2.0f), 0);
  }
  Draw(c, Blur(glow, 10), 0, 0, Blend::Add, 0.9f);
  Draw(c, Blur(core, 1.5f), 0, 0, Blend::Add, 0.8f);
  Draw(c, core, 0, 0, Blend::Add);
}

}  // namespace

void MakeBackgrounds(Output& out) {
  ParallelFor(int(std::size(backgrounds)), [&](int i) {
    const Background& b = backgrounds[i];
    Canvas c(b.w, b.h, Rgb(0, 0, 0));
    switch (b.look) {
      case Look::CloudSky: CloudSky(c, b.seed); break;
      case Look::Fortress:
        Fortress(c, b.seed);
        // Keep the steel dark and cool, well under the ship's silver.
        Recolour(c, [](Colour p) { return Mix(Scale(p, 0.72f), Rgb(8, 22, 30), 0.12f); });
        break;
      case Look::Nebula: Nebula(c, b.seed); break;
      case Look::BombBackdrop: BombBackdrop(c, b.seed); break;
      case Look::Thunder: Thunder(c, b.seed); break;
    }
    if (b.jpeg)
      out.Jpeg(b.file, c);
    else
      out.Png(b.file, c, Kind::Opaque);
  });
}
