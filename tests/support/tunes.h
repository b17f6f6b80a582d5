// Small Standard MIDI Files, sound or damaged, built byte by byte for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace test_tunes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Be(std::uint32_t v, int bytes) {
  Bytes out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
  return out;
}

inline Bytes VarLen(std::uint32_t v) {
  Bytes out{std::uint8_t(v & 0x7F)};
  while (v >>= 7) out.insert(out.begin(), std::uint8_t(0x80 | (v & 0x7F)));
  return out;
}

// The header chunk; `length` is what its length field says.
inline Bytes Header(int format, int tracks, int division = 480, std::uint32_t length = 6) {
  return Cat({{'M', 'T', 'h', 'd'},
              Be(length, 4),
              Be(std::uint32_t(format), 2),
              Be(std::uint32_t(tracks), 2),
              Be(std::uint32_t(division), 2)});
}

// A track chunk around `events`, its length field telling their size.
inline Bytes Track(const Bytes& events) {
  return Cat({{'M', 'T', 'r', 'k'}, Be(std::uint32_t(events.size()), 4), events});
}

// Events with their deltas: middle C held for four beats (two seconds at the
// default tempo); the end of a track.
inline const Bytes oneNote = Cat({{0x00, 0x90, 60, 100}, VarLen(1920), {0x80, 60, 0}});
inline const Bytes endOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// One track, one note: the smallest tune that plays.
inline Bytes OneNoteTune() { return Cat({Header(0, 1), Track(Cat({oneNote, endOfTrack}))}); }

// `count` copies of `event`, each with its delta.
inline Bytes Repeat(const Bytes& event, int count) {
  Bytes out;
  out.reserve(event.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.insert(out.end(), event.begin(), event.end());
  return out;
}

// A note at tick 0, then `gaps` empty sysex events 0x0FFFFFFF ticks apart and
// the end `lastDelta` ticks after the last. By default the end falls on tick
// 2^32, which a player counting ticks in 32 bits takes for tick 0 (126 bytes).
inline Bytes FarEndTune(int gaps = 16, std::uint32_t lastDelta = 16) {
  const Bytes sysex = {0xFF, 0xFF, 0xFF, 0x7F, 0xF0, 0x00};
  return Cat({Header(0, 1), Track(Cat({{0x00, 0x90, 0x3C, 0x64},
                                       Repeat(sysex, gaps),
                                       VarLen(lastDelta),
                                       {0xFF, 0x2F, 0x00}}))});
}

// `count` note-ons of middle C at tick 0 in running status, the end `length`
// ticks (by default a beat) later.
inline Bytes NoteStormTune(int count, std::uint32_t length = 480) {
  return Cat({Header(0, 1), Track(Cat({{0x00, 0x90, 60, 100},
                                       Repeat({0x00, 60, 100}, count - 1),
                                       VarLen(length),
                                       {0xFF, 0x2F, 0x00}}))});
}

// A note, a bank the SoundFont lacks (127), then `count` program changes at
// tick 0 in running status, and the end `length` ticks later at `division`
// ticks a beat.
inline Bytes ProgramChangeTune(int count, int division = 480, std::uint32_t length = 1920) {
  Bytes changes;
  changes.reserve(2 * static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i) changes.insert(changes.end(), {0x00, std::uint8_t(i % 128)});
  return Cat({Header(0, 1, division),
              Track(Cat({{0x00, 0x90, 60, 100, 0x00, 0xB0, 0x00, 0x7F, 0x00, 0xC0, 0x00},
                         changes,
                         VarLen(length),
                         {0xFF, 0x2F, 0x00}}))});
}

// Bytes from a fixed seed, as a damaged file might hold.
inline Bytes NoiseBytes(std::size_t size, std::uint32_t seed = 12345) {
  Bytes out(size);
  for (auto& b : out) {
    seed = seed * 1664525u + 1013904223u;
    b = std::uint8_t(seed >> 24);
  }
  return out;
}

}  // namespace test_tunes
