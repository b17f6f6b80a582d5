/*
 * Makes repeatable random numbers and tiling noise from explicit seeds, with no global state. Rng
 * advances a 64-bit state and scrambles it; its other draws all go through Next, so adding or
 * moving a draw changes the values that follow. LatticeNoise hashes lattice coordinates instead,
 * so a point's value depends on its arguments alone and points can be computed in any order.
 */
#include "noise.h"

#include <cmath>

namespace art {

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
float Rng::Unit() { return float(Next() >> 40) / float(1ull << 24); }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
int Rng::Int(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }

// Six uniform draws sum to mean 3 and variance 6/12, so scaling by the root of 2 gives deviation
// 1. Results stay within about 4.24 of zero.
float Rng::Gauss() {
  float s = 0;
  for (int i = 0; i < 6; ++i) s += Unit();
  return (s - 3.0f) * 1.41421356f;
}

static std::uint32_t Mix32(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// The remainder of a negative number is negative in C++: -1 with period 4 gives -1, moved up to 3.
static int Wrap(int i, int period) {
  if (period <= 0) return i;
  int m = i % period;
  return m < 0 ? m + period : m;
}

float LatticeNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
  // Gradient noise: one of eight unit directions per lattice point, from the hash.
  static const float gx[8] = {1, -1, 0, 0, 0.7071f, -0.7071f, 0.7071f, -0.7071f};
  static const float gy[8] = {0, 0, 1, -1, 0.7071f, 0.7071f, -0.7071f, -0.7071f};
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // Quintic fade: smooth first and second derivatives, so no lattice creases.
  float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  // The far corner wraps separately, so with period 4 the last cell uses columns 3 and 0 and joins
  // the first without a seam.
  int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
  int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
  auto corner = [&](int cx, int cy, float dx, float dy) {
    std::uint32_t h = Mix32(std::uint32_t(cx) * 0x8da6b343U ^ std::uint32_t(cy) * 0xd8163841U ^
                            seed);
    int k = int(h & 7);
    return gx[k] * dx + gy[k] * dy;
  };
  float a = corner(x0, y0, tx, ty), b = corner(x1, y0, tx - 1, ty);
  float c = corner(x0, y1, tx, ty - 1), d = corner(x1, y1, tx - 1, ty - 1);
  float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  float n = top + (bottom - top) * sy;  // about -0.7..0.7
  float v = 0.5f + n * 0.75f;
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float Fbm(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * LatticeNoise(x, y, periodX, periodY, seed + std::uint32_t(o) * 1013u);
    norm += amp;
    amp *= gain;
    x *= 2, y *= 2;
    periodX *= 2, periodY *= 2;
  }
  return sum / norm;
}

}  // namespace art
