// Standard MIDI File check. Whatever the synthesizer would stall, loop or
// flood its log on is refused here: a file it cannot parse, a tune shorter
// than a second, ticks past what a player counts in 32 bits, and more events
// at once or in all than any real music has (ten real General MIDI songs: up
// to 41 events at one tick, 5 note-ons of one key on one channel at one tick,
// 56,400 events, ends by tick 422,377; the game's own: 57 events in a tenth
// of a second at most). Every limit is far above those figures.
#include <algorithm>

#include "platform/decoders.h"
#include "platform/midi_walk.h"

namespace platform {
namespace {

constexpr std::uint64_t MaxTick = (1u << 31) - 1;  // the player counts ticks in an int
constexpr std::uint64_t MinMicroseconds = 1'000'000;
constexpr int MaxNotesOfOneKey = 16;     // note-ons of one key, one channel, one tick
constexpr int MaxEventsAtOneTick = 512;  // over all tracks
constexpr long MaxEvents = 262'144;
// Events in each tenth of a second from the start, over all tracks. The
// synthesizer spends about 5 us on a note-on: at 20,000 a second it renders
// 3 s of music in 1.2 s, while a tune of a few thousand ticks at a fast tempo
// could otherwise ask for its whole 262,144 in an instant at every loop.
constexpr std::uint64_t ShortTime = 100'000;  // microseconds
constexpr int MaxEventsInShortTime = 2048;

constexpr std::uint8_t NoteOn = 0x90;

// How many note-ons each key of each channel has at the tick they were last seen.
struct KeyCount {
  std::uint32_t tick;
  std::uint32_t count;
};

const char* Check(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return "file is empty";
  if (size > MaxTuneBytes) return TuneTooLarge;
  MidiWalk walk;
  if (const char* why = walk.Open(data, size)) return why;
  KeyCount keys[16 * 128];
  std::fill(std::begin(keys), std::end(keys), KeyCount{0, 0});
  long notes = 0, events = 0;
  int atThisTick = 0, inThisShortTime = 0;
  std::uint64_t shortTime = 0;
  std::uint64_t tick = 0, endTick = 0;
  // Microseconds times ticks per beat, up to the last tempo change.
  std::uint64_t tempoTick = 0, scaledMicroseconds = 0;
  std::uint32_t tempo = DefaultTempo;
  MidiEvent e;
  const char* why = nullptr;
  while (walk.Next(e, why)) {
    if (e.tick > MaxTick) return "a track ends too late to play";
    atThisTick = e.tick == tick ? atThisTick + 1 : 1;
    tick = e.tick;
    if (atThisTick > MaxEventsAtOneTick) return "too many events at one time";
    if (++events > MaxEvents) return "too many events";
    // Exact in 64 bits: ticks below 2^31, tempos below 2^24.
    const std::uint64_t at = (scaledMicroseconds + (e.tick - tempoTick) * tempo) /
                             walk.TicksPerBeat() / ShortTime;
    inThisShortTime = at == shortTime ? inThisShortTime + 1 : 1;
    shortTime = at;
    if (inThisShortTime > MaxEventsInShortTime) return "too many events in a short time";
    if ((e.status & 0xF0) == NoteOn && e.data[1] > 0) {
      ++notes;
      KeyCount& key = keys[(e.status & 0x0F) * 128 + e.data[0]];
      const auto at = static_cast<std::uint32_t>(e.tick) + 1;  // 0 is never seen
      key.count = key.tick == at ? key.count + 1 : 1;
      key.tick = at;
      if (key.count > MaxNotesOfOneKey) return "too many notes of one key at one time";
    }
    if (e.status == 0xFF && e.type == MetaTempo) {
      scaledMicroseconds += (e.tick - tempoTick) * tempo;
      tempoTick = e.tick;
      tempo = TempoOf(e);
    }
    if (e.status == 0xFF && e.type == MetaEndOfTrack) endTick = std::max(endTick, e.tick);
  }
  if (why) return why;
  if (notes == 0) return "no notes";
  if (endTick == 0) return "lasts no time";
  scaledMicroseconds += (endTick - tempoTick) * tempo;
  if (scaledMicroseconds < MinMicroseconds * walk.TicksPerBeat()) return "lasts less than a second";
  return nullptr;
}

}  // namespace

bool CheckMidi(const std::uint8_t* data, std::size_t size, std::string& error) {
  const char* why = Check(data, size);
  if (why) error = why;
  return !why;
}

}  // namespace platform
