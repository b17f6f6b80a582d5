// The game's file formats read from memory: the image and wave decoders and
// the tune check. Shared by the file loaders, the fuzz targets and the tests.
// On failure each returns false with a plain reason in `error`; none exits,
// throws or reads outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
};
bool DecodePng(const std::uint8_t* data, std::size_t size, Pixels& out, std::string& error);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Pixels& out, std::string& error);

struct Wave {
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::uint8_t> samples;  // interleaved PCM as stored
};
bool DecodeWav(const std::uint8_t* data, std::size_t size, Wave& out, std::string& error);

// True when the bytes are a Standard MIDI File the synthesizer can play: a
// header and every track inside the bytes, every event whole, at least one
// note, no tick at 2^31 or later, at least a second long at its own tempo,
// at most 16 note-ons of one key on one channel and 512 events at one tick,
// 2,048 events in each tenth of a second, 262,144 in all, and at most
// MaxTuneBytes. One pass over the bytes, allocating nothing but the reason.
constexpr std::size_t MaxTuneBytes = 1u << 20;
constexpr const char* TuneTooLarge = "larger than 1 MB";
bool CheckMidi(const std::uint8_t* data, std::size_t size, std::string& error);

}  // namespace platform
