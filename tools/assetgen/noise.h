// Seeded randomness and smooth noise, the same on every run.
#pragma once

#include <cstdint>

namespace art {

// A small fixed generator (splitmix64), so no library distribution changes our bytes.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  float Unit();                     // [0, 1)
  float Range(float lo, float hi);  // [lo, hi)
  int Int(int lo, int hi);          // lo..hi inclusive
  float Gauss();                    // roughly normal, mean 0, deviation 1

 private:
  std::uint64_t state_;
};

// Gradient noise on a lattice, wrapping every periodX and periodY lattice cells
// (0: no wrap), with smooth interpolation; result in [0, 1].
float LatticeNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);

// Fractal sum of octaves, each of twice the frequency; the period doubles along,
// so the sum wraps on the same picture size. Result roughly in [0, 1].
float Fbm(float x, float y, int periodX, int periodY, int octaves, std::uint32_t seed,
          float gain = 0.5f);

}  // namespace art
