// Standard MIDI File check. The synthesizer's player takes a file it cannot
// parse, or one that lasts no time, as an endless loop that holds the audio
// lock and freezes the game: so whatever it would stop on is refused here.
#include "platform/decoders.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr const char* Empty = "file is empty";
constexpr const char* NotMidi = "not a MIDI file";
constexpr const char* CutShort = "cut short";
constexpr const char* Damaged = "damaged track";

constexpr std::size_t HeaderBytes = 14;   // "MThd", length 6, format, tracks, division
constexpr std::size_t ChunkHead = 8;      // id and length
constexpr std::uint32_t MaxTracks = 127;  // the player loads no more

// Meta events the player stops on at any other length.
struct MetaLength {
  std::uint8_t type;
  std::uint32_t length;
};
constexpr MetaLength metaLengths[] = {
    {0x2F, 0},  // end of track
    {0x51, 3},  // tempo
    {0x54, 5},  // SMPTE offset
    {0x58, 4},  // time signature
    {0x59, 2},  // key signature
};
constexpr std::uint8_t EndOfTrack = 0x2F, Tempo = 0x51;

// Data bytes after a channel status, by its high nibble 8 to E.
constexpr std::size_t channelDataBytes[] = {2, 2, 2, 2, 1, 1, 2};
constexpr std::uint8_t NoteOn = 0x90;

std::uint32_t Be(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// A variable-length number of at most four bytes, as the player reads them.
const char* ReadVarLen(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p == end) return CutShort;
    const std::uint8_t b = *p++;
    value = value << 7 | (b & 0x7F);
    if (!(b & 0x80)) return nullptr;
  }
  return Damaged;
}

struct Tally {
  long long notes = 0;
  std::uint64_t ticks = 0;  // where the longest track ends
};

// Walks one track's events up to its end-of-track event; a track without one
// was cut short.
const char* WalkTrack(const std::uint8_t* p, const std::uint8_t* end, Tally& tally) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;  // the last channel status; none after a meta or sysex event
  while (p < end) {
    std::uint32_t delta;
    if (const char* why = ReadVarLen(p, end, delta)) return why;
    tick += delta;
    if (p == end) return CutShort;
    std::uint8_t status = *p;
    if (status & 0x80) {
      ++p;
    } else if (running) {
      status = running;
    } else {
      return Damaged;
    }
    if (status < 0xF0) {
      running = status;
      const std::size_t n = channelDataBytes[(status >> 4) - 8];
      if (static_cast<std::size_t>(end - p) < n) return CutShort;
      for (std::size_t i = 0; i < n; ++i)
        if (p[i] & 0x80) return Damaged;
      if ((status & 0xF0) == NoteOn && p[1] > 0) ++tally.notes;
      p += n;
      continue;
    }
    running = 0;
    if (status != 0xFF && status != 0xF0) return "unsupported event";  // escapes, system messages
    std::uint8_t type = 0;
    if (status == 0xFF) {
      if (p == end) return CutShort;
      type = *p++;
    }
    std::uint32_t length;
    if (const char* why = ReadVarLen(p, end, length)) return why;
    if (length > static_cast<std::size_t>(end - p)) return CutShort;
    if (status == 0xFF) {
      for (const MetaLength& m : metaLengths)
        if (m.type == type && m.length != length) return Damaged;
      if (type == Tempo && Be(p, 3) == 0) return Damaged;
      if (type == EndOfTrack) {
        tally.ticks = std::max(tally.ticks, tick);
        return nullptr;
      }
    }
    p += length;
  }
  return CutShort;
}

const char* Check(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return Empty;
  if (size < 4 || std::memcmp(data, "MThd", 4) != 0) return NotMidi;
  if (size < HeaderBytes) return CutShort;
  // The player reads no header of another length.
  if (Be(data + 4, 4) != 6) return NotMidi;
  const std::uint32_t format = Be(data + 8, 2), tracks = Be(data + 10, 2),
                      division = Be(data + 12, 2);
  if (format > 2) return NotMidi;
  if (division == 0 || (division & 0x8000)) return "unsupported timing";  // SMPTE frames
  Tally tally;
  std::size_t at = HeaderBytes;
  for (std::uint32_t t = 0; t < tracks; ++t) {
    if (size - at < ChunkHead) return CutShort;
    // The player skips no other chunk between the tracks.
    if (std::memcmp(data + at, "MTrk", 4) != 0) return "a chunk among the tracks is not a track";
    const std::size_t length = Be(data + at + 4, 4);
    if (length > size - at - ChunkHead) return CutShort;
    const std::uint8_t* body = data + at + ChunkHead;
    if (const char* why = WalkTrack(body, body + length, tally)) return why;
    at += ChunkHead + length;
  }
  if (tracks > MaxTracks) return "too many tracks";
  if (tally.notes == 0) return "no notes";
  if (tally.ticks == 0) return "lasts no time";
  return nullptr;
}

}  // namespace

bool CheckMidi(const std::uint8_t* data, std::size_t size, std::string& error) {
  const char* why = Check(data, size);
  if (why) error = why;
  return !why;
}

}  // namespace platform
