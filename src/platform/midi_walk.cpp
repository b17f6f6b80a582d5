// Every track of a Standard MIDI File walked at once, merged by tick through a
// small heap: the order a sequencer plays them in, and the order in which the
// check can count what happens at one tick over all tracks.
#include "platform/midi_walk.h"

#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr const char* NotMidi = "not a MIDI file";
constexpr const char* CutShort = "cut short";
constexpr const char* Damaged = "damaged track";

constexpr std::size_t HeaderBytes = 14;  // "MThd", length 6, format, tracks, division
constexpr std::size_t ChunkHead = 8;     // id and length

// Meta events the synthesizer's player stops on at any other length.
struct MetaLength {
  std::uint8_t type;
  std::uint32_t length;
};
constexpr MetaLength metaLengths[] = {
    {MetaEndOfTrack, 0}, {MetaTempo, 3}, {0x54, 5},  // SMPTE offset
    {0x58, 4},                                       // time signature
    {0x59, 2},                                       // key signature
};

// Data bytes after a channel status, by its high nibble 8 to E.
constexpr std::size_t channelDataBytes[] = {2, 2, 2, 2, 1, 1, 2};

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

}  // namespace

const char* MidiWalk::Open(const std::uint8_t* data, std::size_t size) {
  live_ = 0;
  division_ = 0;
  fault_ = nullptr;
  if (size < 4 || std::memcmp(data, "MThd", 4) != 0) return NotMidi;
  if (size < HeaderBytes) return CutShort;
  // The player reads no header of another length.
  if (Be(data + 4, 4) != 6) return NotMidi;
  const std::uint32_t format = Be(data + 8, 2), tracks = Be(data + 10, 2),
                      division = Be(data + 12, 2);
  if (format > 2) return NotMidi;
  if (division == 0 || (division & 0x8000)) return "unsupported timing";  // SMPTE frames
  std::size_t at = HeaderBytes;
  for (std::uint32_t t = 0; t < tracks; ++t) {
    if (size - at < ChunkHead) return CutShort;
    // The player skips no other chunk between the tracks.
    if (std::memcmp(data + at, "MTrk", 4) != 0) return "a chunk among the tracks is not a track";
    const std::size_t length = Be(data + at + 4, 4);
    if (length > size - at - ChunkHead) return CutShort;
    if (t < MaxMidiTracks) {
      const std::uint8_t* body = data + at + ChunkHead;
      tracks_[t] = Track{body, body + length, 0, 0};
    }
    at += ChunkHead + length;
  }
  if (tracks > MaxMidiTracks) return "too many tracks";
  division_ = division;
  for (std::uint32_t t = 0; t < tracks; ++t) {
    if (const char* why = ReadDelta(tracks_[t])) return why;
    heap_[live_] = static_cast<std::uint8_t>(t);
    SiftUp(live_++);
  }
  return nullptr;
}

const char* MidiWalk::ReadDelta(Track& track) {
  // A track that ends without its end-of-track event was cut short.
  if (track.p == track.end) return CutShort;
  std::uint32_t delta;
  if (const char* why = ReadVarLen(track.p, track.end, delta)) return why;
  track.tick += delta;
  return nullptr;
}

bool MidiWalk::Before(std::uint32_t a, std::uint32_t b) const {
  const std::uint64_t ta = tracks_[heap_[a]].tick, tb = tracks_[heap_[b]].tick;
  return ta != tb ? ta < tb : heap_[a] < heap_[b];
}

void MidiWalk::SiftUp(std::uint32_t at) {
  while (at > 0) {
    const std::uint32_t parent = (at - 1) / 2;
    if (!Before(at, parent)) return;
    std::swap(heap_[at], heap_[parent]);
    at = parent;
  }
}

void MidiWalk::SiftDown(std::uint32_t at) {
  for (;;) {
    std::uint32_t first = at;
    for (std::uint32_t child = 2 * at + 1; child <= 2 * at + 2 && child < live_; ++child)
      if (Before(child, first)) first = child;
    if (first == at) return;
    std::swap(heap_[at], heap_[first]);
    at = first;
  }
}

bool MidiWalk::Next(MidiEvent& e, const char*& why) {
  why = fault_;
  if (why || live_ == 0) return false;
  Track& track = tracks_[heap_[0]];
  const std::uint8_t*& p = track.p;
  const std::uint8_t* end = track.end;
  e = MidiEvent{};
  e.tick = track.tick;
  why = CutShort;
  if (p == end) return false;
  std::uint8_t status = *p;
  if (status & 0x80) {
    ++p;
  } else if (track.running) {
    status = track.running;
  } else {
    why = Damaged;
    return false;
  }
  e.status = status;
  bool ended = false;
  if (status < 0xF0) {
    track.running = status;
    const std::size_t n = channelDataBytes[(status >> 4) - 8];
    if (static_cast<std::size_t>(end - p) < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (p[i] & 0x80) {
        why = Damaged;
        return false;
      }
      e.data[i] = p[i];
    }
    p += n;
  } else {
    track.running = 0;
    if (status != 0xFF && status != 0xF0) {
      why = "unsupported event";  // escapes, system messages
      return false;
    }
    if (status == 0xFF) {
      if (p == end) return false;
      e.type = *p++;
    }
    std::uint32_t length;
    if ((why = ReadVarLen(p, end, length))) return false;
    why = CutShort;
    if (length > static_cast<std::size_t>(end - p)) return false;
    e.payload = p;
    e.length = length;
    if (status == 0xFF) {
      why = Damaged;
      for (const MetaLength& m : metaLengths)
        if (m.type == e.type && m.length != length) return false;
      if (e.type == MetaTempo && Be(p, 3) == 0) return false;
      ended = e.type == MetaEndOfTrack;
    }
    p += length;
  }
  why = nullptr;
  if (ended) {
    heap_[0] = heap_[--live_];
  } else {
    fault_ = ReadDelta(track);
  }
  SiftDown(0);
  return true;
}

}  // namespace platform
