// Sound synthesis building blocks and the WAV writer (16-bit PCM, 44.1 kHz, mono).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

inline constexpr int SampleRate = 44100;
using Buffer = std::vector<float>;

Buffer Silence(float seconds);
int Samples(float seconds);

// Oscillators that follow a changing frequency: call Next(frequency) per sample.
struct Osc {
  enum Wave { Sine, Square, Saw, Triangle } wave = Sine;
  double phase = 0;
  float Next(float hz, float pulseWidth = 0.5f);
};

// Deterministic white noise.
struct Noise {
  std::uint32_t state = 0x12345678u;
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 1) {}
  float Next();
};

// Resonant state-variable filter (Chamberlin form): low, band and high outputs.
struct Svf {
  float low = 0, band = 0;
  struct Out {
    float low, band, high;
  };
  Out Next(float in, float cutoffHz, float q);
};

struct OnePole {
  float y = 0;
  float Low(float in, float cutoffHz);
};

// Envelope helpers, t in seconds.
float Decay(float t, float halfLife);                         // 1 at 0, halves every halfLife
float Ramp(float t, float t0, float t1, float v0, float v1);  // linear between, held outside
float Exp(float t, float t0, float t1, float v0, float v1);   // exponential glide between

// Fades the first `in` and last `out` seconds (raised cosine), against clicks.
void Fade(Buffer& b, float in, float out);
// Scales the buffer so that its peak sits at `peakDb` dBFS.
void Normalise(Buffer& b, float peakDb);
// Soft saturation.
float SoftClip(float x);

// Writes 16-bit PCM mono at 44.1 kHz.
bool WriteWav(const std::string& path, const Buffer& b);

}  // namespace sfx
