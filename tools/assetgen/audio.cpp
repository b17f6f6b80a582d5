/*
 * Generates and shapes mono sound in float buffers and writes it out as 16-bit WAV. Oscillator,
 * noise and filters give one sample per call and carry their state to the next, so each voice
 * needs its own object, called once per sample in order. Envelopes depend only on the time passed
 * in. Fades and level scaling then work in place on a finished buffer.
 */
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sfx {

static constexpr double TwoPi = 6.283185307179586;

Buffer Silence(float seconds) { return Buffer(std::size_t(Samples(seconds)), 0.0f); }
int Samples(float seconds) { return int(std::lround(seconds * SampleRate)); }

float Osc::Next(float hz, float pulseWidth) {
  // Phase counts cycles, not radians; the sample uses its value before the step, and the floor
  // keeps it within one cycle.
  double p = phase;
  phase += hz / double(SampleRate);
  phase -= std::floor(phase);
  switch (wave) {
    case Sine: return float(std::sin(TwoPi * p));
    case Square: return p < pulseWidth ? 1.0f : -1.0f;
    case Saw: return float(2 * p - 1);
    case Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }
  return 0;
}

float Noise::Next() {
  // A zero state would stay zero and give -1 forever.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return float(state) / 2147483648.0f - 1.0f;
}

Svf::Out Svf::Next(float in, float cutoffHz, float q) {
  // The cap keeps f at most 1, since sin(pi/6) is 0.5.
  float f = 2.0f * float(std::sin(3.14159265 * std::min(cutoffHz, SampleRate / 6.0f) / SampleRate));
  float damp = 1.0f / std::max(q, 0.5f);
  low += f * band;
  float high = in - low - damp * band;
  band += f * high;
  return {low, band, high};
}

float OnePole::Low(float in, float cutoffHz) {
  float a = 1.0f - float(std::exp(-TwoPi * cutoffHz / SampleRate));
  y += a * (in - y);
  return y;
}

float Decay(float t, float halfLife) { return float(std::exp2(-t / halfLife)); }

float Ramp(float t, float t0, float t1, float v0, float v1) {
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

float Exp(float t, float t0, float t1, float v0, float v1) {
  // These tests also prevent a division by zero when t0 equals t1.
  if (t <= t0) return v0;
  if (t >= t1) return v1;
  // Equal ratios in equal times: 100 to 400 passes 200 halfway. Both ends must be non-zero and
  // share a sign.
  return v0 * float(std::pow(v1 / v0, (t - t0) / (t1 - t0)));
}

void Fade(Buffer& b, float in, float out) {
  int ni = Samples(in), no = Samples(out), n = int(b.size());
  for (int i = 0; i < ni && i < n; ++i) b[i] *= float(0.5 - 0.5 * std::cos(3.14159265 * i / ni));
  for (int i = 0; i < no && i < n; ++i)
    b[n - 1 - i] *= float(0.5 - 0.5 * std::cos(3.14159265 * i / no));
}

void Normalise(Buffer& b, float peakDb) {
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  // Silence has no peak to divide by.
  if (peak <= 0) return;
  float k = float(std::pow(10.0, peakDb / 20.0)) / peak;
  for (float& v : b) v *= k;
}

float SoftClip(float x) { return float(std::tanh(x)); }

static void Put16(std::FILE* f, int v) {
  unsigned char b[2] = {static_cast<unsigned char>(v & 255),
                        static_cast<unsigned char>((v >> 8) & 255)};
  std::fwrite(b, 1, 2, f);
}
static void Put32(std::FILE* f, std::uint32_t v) {
  unsigned char b[4] = {
      static_cast<unsigned char>(v & 255), static_cast<unsigned char>((v >> 8) & 255),
      static_cast<unsigned char>((v >> 16) & 255), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

bool WriteWav(const std::string& path, const Buffer& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::uint32_t bytes = std::uint32_t(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // Counts everything after this field: 4 + 24 + 8 header bytes, then the samples.
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, SampleRate);
  Put32(f, SampleRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  for (float v : b) {
    // Put16 keeps only the low 16 bits, so an unclamped 1.5 would become 49151 and read back as
    // -16385.
    long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    Put16(f, int(s));
  }
  return std::fclose(f) == 0;
}

}  // namespace sfx
