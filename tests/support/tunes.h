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

// Events with their deltas: middle C held for a beat; the end of a track.
inline const Bytes oneNote = Cat({{0x00, 0x90, 60, 100}, VarLen(480), {0x80, 60, 0}});
inline const Bytes endOfTrack = {0x00, 0xFF, 0x2F, 0x00};

// One track, one note: the smallest tune that plays.
inline Bytes OneNoteTune() { return Cat({Header(0, 1), Track(Cat({oneNote, endOfTrack}))}); }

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
