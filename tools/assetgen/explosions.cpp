// Explosions: small (ordinary enemies), middle (mid-bosses) and big (bosses and the
// ship). The small and middle ones play 5 -> 0 -> 5, so frame 0 is the fullest and 5 a
// faint spark; the big one grows over 0..6 and fades over 7 and 8.
#include <cmath>
#include <string>
#include <vector>

#include "noise.h"
#include "output.h"
#include "parallel.h"

using namespace art;

namespace {

struct Frame {
  float radius;  // of the fireball, in parts of half the image
  float heat;    // 1 white-hot, lower toward red and smoke
  float alpha;
  float ring;  // shock ring radius in parts of half the image (0: none)
};

struct ExplosionSet {
  const char* prefix;
  int size;
  int frames;
  std::uint32_t seed;
  Frame frame[9];
};

const ExplosionSet explosionSets[] = {
    {"img/enemy/smallExplo",
     48,
     6,
     11,
     {{0.92f, 1.0f, 1.0f, 0},
      {0.78f, 0.95f, 0.95f, 0},
      {0.62f, 0.9f, 0.9f, 0},
      {0.46f, 0.85f, 0.85f, 0},
      {0.3f, 0.85f, 0.75f, 0},
      {0.16f, 0.9f, 0.6f, 0}}},
    {"img/enemy/explo",
     64,
     6,
     23,
     {{0.94f, 1.0f, 1.0f, 0.98f},
      {0.8f, 0.95f, 0.95f, 0.86f},
      {0.64f, 0.9f, 0.9f, 0.72f},
      {0.48f, 0.85f, 0.85f, 0},
      {0.32f, 0.85f, 0.75f, 0},
      {0.16f, 0.9f, 0.6f, 0}}},
    {"img/enemy/bigExplo",
     128,
     9,
     37,
     {{0.18f, 1.0f, 1.0f, 0},
      {0.3f, 1.0f, 1.0f, 0.36f},
      {0.42f, 1.0f, 1.0f, 0.5f},
      {0.54f, 0.97f, 1.0f, 0.64f},
      {0.66f, 0.93f, 1.0f, 0.78f},
      {0.78f, 0.88f, 1.0f, 0.9f},
      {0.9f, 0.82f, 1.0f, 0.98f},
      {0.92f, 0.6f, 0.6f, 0},
      {0.94f, 0.45f, 0.28f, 0}}},
};

// White core, yellow, orange, red, then dark smoke at the edge.
const Stops fireStops = {{0.0f, Rgb(70, 30, 30)},     {0.18f, Rgb(150, 40, 20)},
                         {0.38f, Rgb(230, 90, 20)},   {0.58f, Rgb(255, 170, 40)},
                         {0.78f, Rgb(255, 236, 140)}, {1.0f, Rgb(255, 255, 255)}};

Canvas DrawFrame(const ExplosionSet& set, int index) {
  const Frame& f = set.frame[index];
  int n = set.size;
  float half = n / 2.0f, r = f.radius * half * 0.9f;
  // The same puffs in every frame of a set, so the fireball swells and shrinks as one.
  struct Puff {
    float x, y, radius;
  };
  Rng layout(set.seed);
  std::vector<Puff> puffs{{0, 0, 0.7f}};
  for (int i = 0; i < 7; ++i) {
    float a = layout.Range(0, 6.2831853f), d = layout.Range(0.25f, 0.5f);
    puffs.push_back({d * std::cos(a), d * std::sin(a), layout.Range(0.38f, 0.55f)});
  }
  std::uint32_t seed = set.seed + std::uint32_t(index) * 7u;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float px = (x + 0.5f - half) / std::max(r, 0.5f), py = (y + 0.5f - half) / std::max(r, 0.5f);
      float t = 0;
      for (const Puff& p : puffs) t = std::max(t, 1.0f - Len(px - p.x, py - p.y) / p.radius);
      if (t <= 0) continue;
      float billow = Fbm(x / (n * 0.09f), y / (n * 0.09f), 0, 0, 3, seed + 99);
      t = Clamp01(t * (0.7f + 0.6f * billow));
      float heat = Clamp01(f.heat * (0.25f + 0.95f * t));
      float alpha = Smooth(0.0f, 0.3f, t) * f.alpha;
      c.Put(x, y, Ramp(fireStops, heat), alpha);
    }
  if (f.ring > 0) {
    float rr = f.ring * half * 0.92f;
    float fade = (1.0f - f.ring * 0.55f) * f.alpha;
    Canvas ring(n, n);
    Fill(ring, Ring(half, half, rr, 1.0f + 1.5f * (1 - f.ring)), Solid(Rgb(255, 214, 150)));
    Draw(c, Blur(ring, 2.0f), 0, 0, Blend::Add, fade);
    Draw(c, ring, 0, 0, Blend::Add, fade * 0.7f);
  }
  // Sparks thrown out along their headings, farther as the fireball spreads.
  Rng rng(seed * 31u + 5u);
  int sparks = 6 + index;
  for (int i = 0; i < sparks; ++i) {
    float a = rng.Range(0, 6.2831853f);
    float d0 = r * rng.Range(0.7f, 1.2f), len = n * rng.Range(0.04f, 0.08f);
    float x0 = half + d0 * std::cos(a), y0 = half + d0 * std::sin(a);
    float x1 = x0 + len * std::cos(a), y1 = y0 + len * std::sin(a);
    float w = std::max(0.6f, n / 110.0f);
    FillNear(
        c, Capsule(x0, y0, x1, y1, w),
        Linear(x0, y0, x1, y1,
               {{0, Rgb(255, 250, 210, 0.9f * f.alpha)}, {1, Rgb(255, 150, 50, 0.2f * f.alpha)}}),
        (x0 + x1) / 2, (y0 + y1) / 2, len + 3);
  }
  // Soft light around everything.
  AddGlow(c, Rgb(255, 120, 30), n / 14.0f, 0.6f * f.alpha);
  return c;
}

}  // namespace

void MakeExplosions(Output& out) {
  for (const auto& set : explosionSets)
    ParallelFor(set.frames, [&](int i) {
      out.Png(set.prefix + std::to_string(i) + ".png", DrawFrame(set, i), Kind::Sprite);
    });
}
