// The events of a Standard MIDI File, every track at once in tick order: the
// tune check walks them to judge a tune, the synthesizer's sequencer to play
// it. Fixed-size state, no allocation; reads only the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct MidiEvent {
  std::uint64_t tick = 0;
  std::uint8_t status = 0;  // a channel status 0x80 to 0xEF, 0xF0 sysex or 0xFF meta
  std::uint8_t type = 0;    // a meta event's type
  std::uint8_t data[2]{};   // a channel event's data bytes (the second 0 when it has one)
  const std::uint8_t* payload = nullptr;  // a meta or sysex event's bytes
  std::uint32_t length = 0;
};

constexpr std::uint8_t MetaEndOfTrack = 0x2F, MetaTempo = 0x51;
constexpr std::uint32_t DefaultTempo = 500'000;  // microseconds a beat, until a tempo event

// The microseconds a beat of a tempo event (the walker has checked its length).
inline std::uint32_t TempoOf(const MidiEvent& e) {
  return std::uint32_t(e.payload[0]) << 16 | std::uint32_t(e.payload[1]) << 8 | e.payload[2];
}
constexpr std::uint32_t MaxMidiTracks = 127;  // the synthesizer's player loads no more

class MidiWalk {
 public:
  // Reads the header and finds every track: null, or why the file is refused.
  const char* Open(const std::uint8_t* data, std::size_t size);
  // The next event, the earliest of all tracks (at one tick: the lower track,
  // then file order). False at the end (`why` null) or at a fault (`why` set).
  // A track ends at its end-of-track event, which is given as well.
  bool Next(MidiEvent& event, const char*& why);
  std::uint32_t TicksPerBeat() const { return division_; }

 private:
  struct Track {
    const std::uint8_t* p;
    const std::uint8_t* end;
    std::uint64_t tick;    // of the event at p
    std::uint8_t running;  // the last channel status; none after a meta or sysex event
  };
  bool Before(std::uint32_t a, std::uint32_t b) const;
  void SiftDown(std::uint32_t at);
  void SiftUp(std::uint32_t at);
  const char* ReadDelta(Track& track);

  Track tracks_[MaxMidiTracks];
  std::uint8_t heap_[MaxMidiTracks];  // tracks not ended yet, the earliest first
  std::uint32_t live_ = 0;
  std::uint32_t division_ = 0;
  const char* fault_ = nullptr;  // found while reading ahead; given at the next event
};

}  // namespace platform
