// RIFF/WAVE PCM from memory. Every length is checked against the buffer.
// Parsed here rather than by SDL_LoadWAV_RW, which allocates a data chunk by
// the length it claims before reading it: under the fuzz run's 32 MB limit a
// 66-byte wave claiming 160 MB made it ask for 160 MB at once, and one claiming
// 4 GB asks for 4 GB. It also takes a data chunk cut short and float, 24-bit
// or three-channel waves, which are refused here. The mixer loads a wave only
// after it has passed this check; fed every wave that passes, SDL's loader
// reads the same rate, channels and samples, allocating within the file.
#include "platform/decoders.h"
#include "platform/out_of_memory.h"

namespace platform {
namespace {

// The longest game sound lasts 2.5 s. The mixer converts a wave to its own
// rate before play, so a low rate claimed in a small file would cost hundreds
// of megabytes: the length is bounded instead of the rate.
constexpr std::uint64_t MaxSeconds = 10;
constexpr const char* TooLong = "longer than 10 seconds";

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
bool Is(const std::uint8_t* p, const char* id) {
  return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3];
}

bool Fail(Wave& out, std::string& error, const char* why) {
  out = Wave{};
  detail::SetError(error, why);
  return false;
}

}  // namespace

bool DecodeWav(const std::uint8_t* data, std::size_t size, Wave& out, std::string& error) {
  out = Wave{};
  if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "WAVE"))
    return Fail(out, error, "not a RIFF/WAVE file");
  bool haveFormat = false;
  const std::uint8_t* samples = nullptr;
  std::size_t sampleBytes = 0;
  std::size_t at = 12;
  while (size - at >= 8) {
    const std::uint8_t* chunk = data + at;
    std::size_t length = Le32(chunk + 4);
    if (length > size - at - 8) return Fail(out, error, "file is truncated");
    const std::uint8_t* body = chunk + 8;
    // The mixer reads the first format chunk, so only that one counts.
    if (Is(chunk, "fmt ") && !haveFormat) {
      if (length < 16) return Fail(out, error, "format chunk too short");
      if (Le16(body) != 1) return Fail(out, error, "not PCM");
      out.channels = Le16(body + 2);
      out.rate = static_cast<int>(Le32(body + 4));
      out.bits = Le16(body + 14);
      int blockAlign = Le16(body + 12);
      if (out.channels != 1 && out.channels != 2) return Fail(out, error, "not mono or stereo");
      if (out.bits != 8 && out.bits != 16) return Fail(out, error, "not 8 or 16 bits");
      if (Le32(body + 4) == 0 || Le32(body + 4) > 384000)
        return Fail(out, error, "bad sample rate");
      if (blockAlign != out.channels * out.bits / 8) return Fail(out, error, "bad block alignment");
      haveFormat = true;
    } else if (Is(chunk, "data") && !samples) {
      samples = body;
      sampleBytes = length;
    }
    // Chunks are padded to an even length; a missing last pad byte is tolerated.
    std::size_t step = 8 + length + (length & 1);
    if (step > size - at) break;
    at += step;
  }
  if (!haveFormat) return Fail(out, error, "no format chunk");
  if (!samples) return Fail(out, error, "no data chunk");
  std::size_t frame = std::size_t(out.channels) * out.bits / 8;
  sampleBytes -= sampleBytes % frame;
  if (sampleBytes / frame > MaxSeconds * std::uint64_t(out.rate)) return Fail(out, error, TooLong);
  try {
    out.samples.assign(samples, samples + sampleBytes);
  } catch (const std::bad_alloc&) {
    return Fail(out, error, detail::OutOfMemory);
  }
  return true;
}

}  // namespace platform
