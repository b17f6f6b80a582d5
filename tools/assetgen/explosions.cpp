// Explosions: small (ordinary enemies), middle (mid-bosses) and big (bosses and the
// ship). The small and middle ones play 5 -> 0 -> 5, so frame 0 is the fullest and 5 a
// faint spark; the big one grows over 0..6 and fades over 7 and 8.
#include <cmath>
#include <string>

#include "noise.h"
#include "output.h"

using namespace art;

namespace {

struct Frame {
  float radius;  // of the fireball, in parts of half the image
  float heat;    // 1 white-hot, lower toward red and smoke
  float alpha;
  float ring;    // shock ring radius in parts of half the image (0: none)
};

struct ExplosionSet {
  const char* prefix;
  int size;
  int frames;
  std::uint32_t seed;
  Frame frame[9];
};

const ExplosionSet kSets[] = {
    {"img/enemy/smallExplo", 48, 6, 11,
     {{0.92f, 1.0f, 1.0f, 0}, {0.78f, 0.95f, 0.95f, 0}, {0.62f, 0.9f, 0.9f, 0},
      {0.46f, 0.85f, 0.85f, 0}, {0.3f, 0.85f, 0.75f, 0}, {0.16f, 0.9f, 0.6f, 0}}},
    {"img/enemy/explo", 64, 6, 23,
     {{0.94f, 1.0f, 1.0f, 0.98f}, {0.8f, 0.95f, 0.95f, 0.86f}, {0.64f, 0.9f, 0.9f, 0.72f},
      {0.48f, 0.85f, 0.85f, 0}, {0.32f, 0.85f, 0.75f, 0}, {0.16f, 0.9f, 0.6f, 0}}},
    {"img/enemy/bigExplo", 128, 9, 37,
     {{0.18f, 1.0f, 1.0f, 0}, {0.3f, 1.0f, 1.0f, 0.36f}, {0.42f, 1.0f, 1.0f, 0.5f},
      {0.54f, 0.97f, 1.0f, 0.64f}, {0.66f, 0.93f, 1.0f, 0.78f}, {0.78f, 0.88f, 1.0f, 0.9f},
      {0.9f, 0.82f, 1.0f, 0.98f}, {0.92f, 0.6f, 0.6f, 0}, {0.94f, 0.45f, 0.28f, 0}}},
};

// White core, yellow, orange, red, then dark smoke at the edge.
const Stops kFire = {{0.0f, Rgb(70, 30, 30)},    {0.18f, Rgb(150, 40, 20)}, {0.38f, Rgb(230, 90, 20)},
                     {0.58f, Rgb(255, 170, 40)}, {0.78f, Rgb(255, 236, 140)}, {1.0f, Rgb(255, 255, 255)}};

Canvas DrawFrame(const ExplosionSet& set, int index) {
  const Frame& f = set.frame[index];
  int n = set.size;
  float half = n / 2.0f, r = f.radius * half * 0.96f;
  std::uint32_t seed = set.seed + std::uint32_t(index) * 7u;
  Canvas c(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = x + 0.5f - half, dy = y + 0.5f - half;
      float d = std::hypot(dx, dy);
      float a = std::atan2(dy, dx);
      // Billows: the edge wobbles with angle, the inside with position.
      float edge = Fbm((a + 3.14159265f) / 6.2831853f * 8.0f, index * 0.7f, 8, 0, 3, seed);
      float lump = Fbm(x / (n * 0.12f), y / (n * 0.12f), 0, 0, 3, seed + 99);
      float rr = r * (0.8f + 0.4f * edge);
      float t = 1.0f - d / std::max(rr, 0.5f);
      if (t <= 0) continue;
      float heat = Clamp01((0.35f + 0.75f * t) * f.heat - 0.25f * (1 - lump) * (1 - t));
      Colour col = Ramp(kFire, heat);
      float alpha = Smooth(0.0f, 0.35f, t) * f.alpha * (0.75f + 0.25f * lump);
      c.Put(x, y, col, alpha);
    }
  if (f.ring > 0) {
    float rr = f.ring * half * 0.97f;
    float fade = 1.0f - f.ring * 0.6f;
    Fill(c, Ring(half, half, rr, 1.2f + 2.0f * (1 - f.ring)), Solid(Rgb(255, 230, 180, fade)), Blend::Over);
  }
  // Embers thrown out, more of them and farther as the fireball fades.
  Rng rng(seed * 31u + 5u);
  int embers = 6 + index * 2;
  for (int i = 0; i < embers; ++i) {
    float a = rng.Range(0, 6.2831853f);
    float dist = r * rng.Range(0.6f, 1.15f);
    float x = half + dist * std::cos(a), y = half + dist * std::sin(a);
    float er = std::max(0.7f, n / 64.0f * rng.Range(0.6f, 1.3f));
    FillNear(c, Circle(x, y, er), Solid(Rgb(255, 220, 120, 0.85f * f.alpha)), x, y, er + 2);
  }
  // Soft light around everything.
  AddGlow(c, Rgb(255, 120, 30), n / 16.0f, 0.55f * f.alpha);
  return c;
}

}  // namespace

void MakeExplosions(Output& out) {
  for (const auto& set : kSets)
    for (int i = 0; i < set.frames; ++i)
      out.Png(set.prefix + std::to_string(i) + ".png", DrawFrame(set, i), Kind::Sprite);
}
