// Full-screen backdrops of the title, next-stage, all-clear and game-over screens,
// and the pause shade.
#include <cmath>
#include <iterator>

#include "noise.h"
#include "output.h"
#include "parallel.h"

using namespace art;

namespace {

// Picks the painter that MakeBackdrops runs. Black has no painter: the canvas is already filled
// with black when it is made.
enum class Look { TitleDusk, Warp, Sunrise, Ruin, Black };

// One picture to make: `jpeg` chooses between a JPEG and an opaque PNG, and `seed` fixes the noise
// and random placement of its painter.
struct Backdrop {
  const char* file;
  int w, h;
  Look look;
  bool jpeg;
  std::uint32_t seed;
};

const Backdrop backdrops[] = {
    {"img/titleBackground3.jpg", 640, 480, Look::TitleDusk, true, 11},
    {"img/s00195[1].jpg", 640, 480, Look::Warp, true, 12},
    {"img/s00176[1].jpg", 640, 480, Look::Sunrise, true, 13},
    {"img/s001[1].jpg", 640, 480, Look::Ruin, true, 14},
    {"img/black.png", 640, 480, Look::Black, false, 0},
};

// Clamps each channel to 0..1 and forces alpha to 1, so a painted backdrop has no transparent
// pixels. There is no bounds check here; callers keep x and y inside the canvas.
void SetPixel(Canvas& c, int x, int y, Colour col) {
  float* d = c.at(x, y);
  d[0] = Clamp01(col.r), d[1] = Clamp01(col.g), d[2] = Clamp01(col.b), d[3] = 1;
}

void Stars(Canvas& c, std::uint32_t seed, int count, float maxY, float alpha) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, float(c.w)), y = rng.Range(0, maxY);
    // Stars dim towards maxY, where they vanish: with maxY 240, a star at y 120 gets half of
    // `alpha`, times its own random 0.4 to 1.
    float fade = alpha * (1.0f - y / maxY) * rng.Range(0.4f, 1.0f);
    float r = rng.Unit() < 0.92f ? 0.6f : 1.1f;
    FillNear(c, Circle(x, y, r), Solid(Rgb(255, 250, 240, fade)), x, y, 3);
  }
}

// A sea of clouds below `horizon`, its tops lit by a light at (lx, ly).
void CloudSea(Canvas& c, std::uint32_t seed, float horizon, Colour shadow, Colour body,
              Colour rimCol, float lx, float ly) {
  // Starts 20 rows above the horizon so the edge can fade in. The horizon must therefore be at
  // least 20, or y would begin negative.
  for (int y = int(horizon) - 20; y < c.h; ++y) {
    float depth = (y - horizon + 20) / (c.h - horizon + 20);  // 0 far, 1 near
    // The noise cells grow from 70 by 18 pixels at the far edge to nearly 280 by 72 at the bottom.
    float sy = 1.0f + depth * 3.0f;                           // nearer clouds are bigger
    for (int x = 0; x < c.w; ++x) {
      float n = Fbm(x / (70 * sy), (y - horizon) / (18 * sy) + 3, 0, 0, 5, seed);
      // The same noise sampled 4 rows higher. Where it is thinner than at this pixel, the pixel is
      // an upper edge of a cloud and catches the light; a difference of about 0.06 already gives
      // full light.
      float n2 = Fbm(x / (70 * sy), (y - 4 - horizon) / (18 * sy) + 3, 0, 0, 5, seed);
      // Depth closes the gaps between near clouds: full cover needs a density of 0.54 at the far
      // edge but only about 0.24 at the bottom.
      float cover = Smooth(0.42f, 0.52f, n + depth * 0.3f - 0.02f);
      float lit = Clamp01((n - n2) * 14 + 0.2f);
      // The light's reach ends 520 pixels to the side but only 208 above or below, since the
      // vertical distance counts 2.5 times.
      float near = Clamp01(1 - Len(x - lx, (y - ly) * 2.5f) / 520);
      Colour col = Mix(shadow, body, Smooth(0.45f, 0.8f, n));
      col = Mix(col, rimCol, lit * (0.3f + 0.7f * near));
      Colour under = c.Get(x, std::min(y, c.h - 1));
      // Blends over what is already on the canvas, so the sky and the sun must be painted first.
      // The second factor fades the clouds in over 30 rows and avoids a hard line at the horizon.
      SetPixel(c, x, y, Mix(under, col, cover * Smooth(horizon - 20, horizon + 10, float(y))));
    }
  }
}

void Sky(Canvas& c, const Stops& stops, float lx, float ly, Colour sun, float sunRadius) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      Colour col = Ramp(stops, y / float(c.h));
      // The glow falls off exponentially: the sun's colour has a weight of 0.85 at the light
      // itself and about 0.31 at sunRadius to the side. The factor 1.6 makes the glow wider than
      // it is tall.
      float g = std::exp(-Len(x - lx, (y - ly) * 1.6f) / sunRadius);
      col = Mix(col, sun, g * 0.85f);
      SetPixel(c, x, y, col);
    }
}

void TitleDusk(Canvas& c, std::uint32_t seed) {
  float lx = 470, ly = 292;
  Sky(c,
      {{0, Rgb(6, 8, 30)},
       {0.35f, Rgb(24, 22, 70)},
       {0.55f, Rgb(86, 44, 100)},
       {0.64f, Rgb(220, 110, 80)},
       {0.7f, Rgb(250, 170, 100)},
       {1, Rgb(60, 30, 60)}},
      lx, ly, Rgb(255, 220, 160), 90);
  Stars(c, seed, 160, 240, 1.0f);
  Fill(c, Circle(lx, ly + 4, 16),
       Radial(lx, ly + 4, 16, {{0, Rgb(255, 255, 235)}, {1, Rgb(255, 220, 150)}}));
  // Painted after the sun's disc, which spans rows 280 to 312, so the clouds hide its lower part.
  CloudSea(c, seed + 1, 300, Rgb(30, 22, 54), Rgb(86, 60, 100), Rgb(255, 170, 120), lx, ly);
  // A distant ship's trail across the sky, for a sense of flight.
  Canvas trail(c.w, c.h);
  Fill(trail, Capsule(120, 250, 380, 200, 1.2f),
       Linear(120, 250, 380, 200, {{0, Rgb(120, 200, 255, 0)}, {1, Rgb(200, 240, 255, 0.8f)}}));
  // The blurred copy adds a halo and the sharp copy below adds the bright line inside it.
  Draw(c, Blur(trail, 2), 0, 0, Blend::Add);
  Draw(c, trail, 0, 0, Blend::Add);
  FillNear(c, Circle(381, 200, 1.8f), Solid(Rgb(255, 255, 255)), 381, 200, 4);
}

void Warp(Canvas& c, std::uint32_t seed) {
  float cx = 320, cy = 230;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // The farthest corner lies about 406 pixels from the centre, so dividing by 420 keeps the
      // ramp position below 1.
      float r = Len(x - cx, y - cy);
      Colour col = Ramp({{0, Rgb(120, 200, 255)},
                         {0.12f, Rgb(30, 70, 140)},
                         {0.5f, Rgb(10, 20, 50)},
                         {1, Rgb(4, 6, 20)}},
                        r / 420);
      SetPixel(c, x, y, col);
    }
  // Streaks of starlight rushing outward from the centre.
  Rng rng(seed);
  Canvas streaks(c.w, c.h);
  for (int i = 0; i < 260; ++i) {
    float a = rng.Range(0, 6.2831853f);
    // Streaks lengthen with their distance from the centre, which gives the sense of speed: from 9
    // pixels at the shortest (r0 30) to 216 at the longest (r0 300).
    float r0 = rng.Range(30, 300), len = rng.Range(20, 120) * (r0 / 200 + 0.3f);
    float x0 = cx + r0 * std::cos(a), y0 = cy + r0 * std::sin(a);
    float x1 = cx + (r0 + len) * std::cos(a), y1 = cy + (r0 + len) * std::sin(a);
    Colour col = rng.Unit() < 0.7f ? Rgb(140, 210, 255) : Rgb(120, 255, 220);
    // Each streak is clear at its inner end and brightest at its outer end. The midpoint and half
    // the length plus 3 enclose the whole capsule.
    FillNear(streaks, Capsule(x0, y0, x1, y1, rng.Range(0.5f, 1.3f)),
             Linear(x0, y0, x1, y1,
                    {{0, WithAlpha(col, 0)}, {1, WithAlpha(col, rng.Range(0.4f, 0.9f))}}),
             (x0 + x1) / 2, (y0 + y1) / 2, len / 2 + 3);
  }
  Draw(c, Blur(streaks, 2), 0, 0, Blend::Add);
  Draw(c, streaks, 0, 0, Blend::Add);
}

void Sunrise(Canvas& c, std::uint32_t seed) {
  float lx = 320, ly = 372;
  Sky(c,
      {{0, Rgb(20, 40, 100)},
       {0.45f, Rgb(50, 90, 160)},
       {0.7f, Rgb(250, 190, 110)},
       {0.8f, Rgb(255, 226, 150)},
       {1, Rgb(120, 80, 70)}},
      lx, ly, Rgb(255, 240, 190), 140);
  // Rays from the sun.
  for (int y = 0; y < int(ly); ++y)
    for (int x = 0; x < c.w; ++x) {
      float a = std::atan2(y - ly, x - lx);
      // The cosine gives 18 rays to the full circle, 9 of them above the sun. The sixth power
      // narrows them: halfway between a peak and a gap only about 0.016 is left.
      float ray = std::pow(0.5f + 0.5f * std::cos(a * 18), 6.0f);
      float fade = Clamp01(1 - Len(x - lx, y - ly) / 460);
      Colour cur = c.Get(x, y);
      SetPixel(c, x, y, Mix(cur, Rgb(255, 240, 200), ray * fade * 0.35f));
    }
  Fill(c, Circle(lx, ly, 26),
       Radial(lx, ly, 26, {{0, Rgb(255, 255, 245)}, {1, Rgb(255, 236, 170)}}));
  CloudSea(c, seed, 380, Rgb(90, 70, 90), Rgb(190, 150, 140), Rgb(255, 230, 170), lx, ly);
}

void Ruin(Canvas& c, std::uint32_t seed) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float smoke = Fbm(x / 120.0f, y / 80.0f, 0, 0, 6, seed);
      float t = y / float(c.h);
      Colour col = Ramp({{0, Rgb(10, 10, 16)}, {0.6f, Rgb(28, 22, 30)}, {1, Rgb(70, 24, 20)}}, t);
      col = Mix(col, Rgb(60, 56, 64), Smooth(0.45f, 0.8f, smoke) * 0.5f);
      // The red glow grows with the square of the height ratio, so it gathers at the bottom: its
      // weight is at most 0.6 there and 0.15 at mid-height.
      col = Mix(col, Rgb(150, 40, 20), Smooth(0.55f, 0.85f, smoke) * t * t * 0.6f);
      SetPixel(c, x, y, col);
    }
  // Embers drifting up.
  Rng rng(seed + 1);
  Canvas embers(c.w, c.h);
  for (int i = 0; i < 90; ++i) {
    float x = rng.Range(0, float(c.w)), y = rng.Range(120, float(c.h));
    float r = rng.Range(0.6f, 1.6f);
    // Embers are dimmer the higher they have risen; at y 120 of 480 they keep a quarter of their
    // strength.
    FillNear(embers, Circle(x, y, r), Solid(Rgb(255, 150, 60, rng.Range(0.3f, 0.9f) * (y / c.h))),
             x, y, 4);
  }
  Draw(c, Blur(embers, 2), 0, 0, Blend::Add);
  Draw(c, embers, 0, 0, Blend::Add);
}

}  // namespace

void MakeBackdrops(Output& out) {
  // Each job has its own canvas, and its painter seeds its own generator, so a picture does not
  // depend on the order in which the jobs run. They share only the constant table and `out`.
  ParallelFor(int(std::size(backdrops)), [&](int i) {
    const Backdrop& b = backdrops[i];
    Canvas c(b.w, b.h, Rgb(0, 0, 0));
    switch (b.look) {
      case Look::TitleDusk: TitleDusk(c, b.seed); break;
      case Look::Warp: Warp(c, b.seed); break;
      case Look::Sunrise: Sunrise(c, b.seed); break;
      case Look::Ruin: Ruin(c, b.seed); break;
      case Look::Black: break;
    }
    if (b.jpeg)
      out.Jpeg(b.file, c);
    else
      out.Png(b.file, c, Kind::Opaque);
  });
}
