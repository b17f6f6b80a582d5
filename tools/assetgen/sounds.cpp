// The game's eleven sounds, synthesised. Each starts at once (short attack), fades its
// first and last milliseconds against clicks, and peaks below -1 dBFS.
#include <cmath>
#include <iterator>

#include "output.h"
#include "parallel.h"

using namespace sfx;

namespace {

using Synth = Buffer (*)(float seconds);

struct SoundFile {
  const char* file;
  float seconds;
  float peakDb;
  Synth synth;
};

float T(int i) { return float(i) / SampleRate; }

// The ship's shot: a soft, quick downward blip (heard constantly, so quiet and dull).
Buffer ShipShot(float seconds) {
  Buffer b = Silence(seconds);
  Osc sq{Osc::Square}, tri{Osc::Triangle};
  OnePole lp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float f = Exp(t, 0, seconds, 1500, 620);
    float v = 0.35f * sq.Next(f, 0.3f) + 0.65f * tri.Next(f * 0.5f);
    b[i] = lp.Low(v, 3800) * Decay(t, 0.014f);
  }
  return b;
}

// An enemy shot: a bright "pew" falling fast.
Buffer EnemyShot(float seconds) {
  Buffer b = Silence(seconds);
  Osc a{Osc::Sine}, s{Osc::Square};
  OnePole lp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float f = Exp(t, 0, seconds, 2200, 420);
    float v = a.Next(f) * 0.8f + 0.2f * s.Next(f * 0.5f, 0.2f);
    b[i] = lp.Low(v, 6000) * Decay(t, 0.02f);
  }
  return b;
}

// A small explosion: a noise burst closing down, over a low thump.
Buffer SmallBlast(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(7);
  Svf f;
  Osc thump{Osc::Sine};
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float cut = Exp(t, 0, seconds, 5000, 250);
    float noise = f.Next(n.Next(), cut, 0.9f).low * Decay(t, 0.07f);
    float body = thump.Next(Exp(t, 0, 0.25f, 150, 45)) * Decay(t, 0.06f);
    b[i] = SoftClip(1.6f * (noise * 0.9f + body * 0.8f));
  }
  return b;
}

// The ship hit: a harsh falling buzz and a crunch.
Buffer ShipHit(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(11);
  Svf f;
  Osc sq{Osc::Square}, saw{Osc::Saw};
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float pitch = Exp(t, 0, seconds, 520, 70);
    float buzz = (0.6f * sq.Next(pitch, 0.4f) + 0.4f * saw.Next(pitch * 1.01f)) * Decay(t, 0.12f);
    float crunch = f.Next(n.Next(), Exp(t, 0, seconds, 7000, 400), 1.2f).low * Decay(t, 0.05f);
    b[i] = SoftClip(0.7f * buzz + 1.2f * crunch);
  }
  return b;
}

// A big explosion (boss, mid-boss): a crack, a deep boom and a long crackling rumble.
Buffer BigBlast(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(23), crackle(29);
  Svf low, high;
  Osc boom{Osc::Sine};
  float env = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float crack = high.Next(n.Next(), 3000, 0.7f).high * Decay(t, 0.03f);
    float rumble = low.Next(n.Next(), Exp(t, 0, seconds, 2500, 120), 0.8f).low * Decay(t, 0.3f);
    // Sparse crackles in the tail.
    float pop = crackle.Next();
    env = std::max(env * 0.995f, pop > 0.996f ? 1.0f : 0.0f);
    float crackles = env * n.Next() * Decay(t, 0.35f) * std::min(1.0f, t / 0.15f);
    float deep = boom.Next(Exp(t, 0, 0.9f, 110, 32)) * Decay(t, 0.25f);
    b[i] = SoftClip(1.4f * (0.5f * crack + 1.0f * rumble + 0.35f * crackles + 0.9f * deep));
  }
  return b;
}

// The swing of a bullet pattern changing stage: filtered noise sweeping up and back.
Buffer Whoosh(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(31);
  Svf f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float u = t / seconds;
    float centre = 500 + 2600 * std::sin(3.14159f * std::pow(u, 0.7f));
    float env = std::min(1.0f, t / 0.004f) *
                (0.35f + 0.65f * std::sin(3.14159f * std::min(1.0f, u * 1.15f)));
    b[i] = f.Next(n.Next(), centre, 3.0f).band * env;
  }
  return b;
}

// The boss alarm: two tones, high and low, alternating every quarter second.
Buffer Alarm(float seconds) {
  Buffer b = Silence(seconds);
  Osc sq{Osc::Square}, saw{Osc::Saw}, vib{Osc::Sine};
  OnePole lp;
  float f = 880;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    int half = int(t / 0.25f);
    float target = half % 2 == 0 ? 880.0f : 622.0f;
    f += (target - f) * 0.02f;  // a short glide between the tones, no click
    float wob = 1.0f + 0.006f * vib.Next(7.0f);
    float v = 0.55f * sq.Next(f * wob, 0.5f) + 0.45f * saw.Next(f * wob * 1.003f);
    // Each tone swells a little, like a siren.
    float phase = std::fmod(t, 0.25f) / 0.25f;
    float swell = 0.8f + 0.2f * std::sin(3.14159f * phase);
    b[i] = lp.Low(v, 3200) * swell;
  }
  return b;
}

// Two struck tones a fifth apart with bell partials.
Buffer Chime(float seconds) {
  Buffer b = Silence(seconds);
  const float notes[2][2] = {{0.0f, 1318.5f}, {0.06f, 1975.5f}};
  for (const auto& n : notes) {
    Osc p1{Osc::Sine}, p2{Osc::Sine}, p3{Osc::Sine};
    int start = Samples(n[0]);
    for (std::size_t i = std::size_t(start); i < b.size(); ++i) {
      float t = T(int(i) - start);
      float v = p1.Next(n[1]) * Decay(t, 0.09f) + 0.4f * p2.Next(n[1] * 2.01f) * Decay(t, 0.04f) +
                0.2f * p3.Next(n[1] * 3.0f) * Decay(t, 0.02f);
      b[i] += v * 0.6f;
    }
  }
  return b;
}

// The cursor blip: a short square pip.
Buffer Blip(float seconds) {
  Buffer b = Silence(seconds);
  Osc sq{Osc::Square};
  OnePole lp;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float f = t < 0.02f ? 1320.0f : 1760.0f;
    b[i] = lp.Low(sq.Next(f, 0.5f), 5000) * Decay(t, 0.025f);
  }
  return b;
}

// A thunder tick: a sharp electric crackle with a small thud.
Buffer ThunderTick(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(41), gate(43);
  Svf hp, lp;
  Osc thud{Osc::Sine};
  float g = 1;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    if (i % 180 == 0) g = gate.Next() > -0.2f ? 1.0f : 0.25f;  // the crackle stutters
    float zap = hp.Next(n.Next(), 2500, 0.8f).high * g * Decay(t, 0.035f);
    float rumble = lp.Next(n.Next(), 600, 0.7f).low * Decay(t, 0.08f);
    float body = thud.Next(Exp(t, 0, 0.2f, 90, 40)) * Decay(t, 0.05f);
    b[i] = SoftClip(1.2f * (0.8f * zap + 0.9f * rumble + 0.6f * body));
  }
  return b;
}

// The bomb: a bright blast, a falling sub boom and a rumble that rolls away.
Buffer BombBlast(float seconds) {
  Buffer b = Silence(seconds);
  Noise n(53);
  Svf low, mid;
  Osc sub{Osc::Sine}, sub2{Osc::Sine};
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = T(int(i));
    float blast = mid.Next(n.Next(), Exp(t, 0, 0.5f, 6000, 400), 1.0f).low * Decay(t, 0.09f);
    float roll = low.Next(n.Next(), Exp(t, 0, seconds, 900, 90), 0.9f).low * Decay(t, 0.45f) *
                 (0.8f + 0.2f * std::sin(t * 23));
    float boom = (sub.Next(Exp(t, 0, 1.2f, 85, 28)) + 0.3f * sub2.Next(Exp(t, 0, 1.2f, 170, 56))) *
                 Decay(t, 0.35f);
    b[i] = SoftClip(1.3f * (0.8f * blast + 1.1f * roll + 0.9f * boom));
  }
  return b;
}

const SoundFile soundFiles[] = {
    {"sound/shoot2.wav", 0.06f, -12.0f, ShipShot}, {"sound/shoot10.wav", 0.08f, -7.0f, EnemyShot},
    {"sound/bom36.wav", 0.45f, -3.0f, SmallBlast}, {"sound/bom.wav", 0.6f, -2.0f, ShipHit},
    {"sound/bom13.wav", 1.2f, -1.5f, BigBlast},    {"sound/swing38.wav", 0.35f, -5.0f, Whoosh},
    {"sound/alarm01.wav", 2.5f, -4.0f, Alarm},     {"sound/cursor02.wav", 0.35f, -6.0f, Chime},
    {"sound/pi77.wav", 0.06f, -10.0f, Blip},       {"sound/don19.wav", 0.3f, -5.0f, ThunderTick},
    {"sound/don20.wav", 1.5f, -1.5f, BombBlast},
};

}  // namespace

void MakeSounds(Output& out) {
  ParallelFor(int(std::size(soundFiles)), [&](int i) {
    const SoundFile& s = soundFiles[i];
    Buffer b = s.synth(s.seconds);
    Fade(b, 0.0015f, 0.002f);
    Normalise(b, s.peakDb);
    out.Wav(s.file, b);
  });
}
