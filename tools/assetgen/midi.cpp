/*
 * Builds a whole MIDI file in memory and then writes it in one go. After the header comes a
 * conductor track with title, meter, key and tempo, then one chunk for each track of the song.
 * WriteMidi gathers events at absolute ticks without caring about their order in time; Chunk sorts
 * them and turns the ticks into the deltas the format stores. Each chunk ends at the song's
 * length, so the tracks stay equally long.
 */
#include "midi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>

namespace music {

namespace {

struct Event {
  int tick;
  int order;  // at one tick: set-up first, then note-offs, then note-ons
  std::vector<std::uint8_t> bytes;
};

// Seven-bit groups are collected lowest first and emitted in reverse, with the top bit set on all
// but the last byte. For 480 the buffer gets 0x60, then 3 with the top bit, so the output is 83
// 60.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = 0x80 | (v & 0x7F);
  while (n) out.push_back(buf[--n]);
}

void PutBE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

std::vector<std::uint8_t> Meta(int type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> b{0xFF, static_cast<std::uint8_t>(type)};
  PutVarLen(b, std::uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// The sort must be stable: set-up events share tick 0 and order 0, and controller 121 (reset) has
// to stay ahead of the controllers pushed after it. Note-offs sort before note-ons, so a key
// repeated at once is released before it is struck again.
std::vector<std::uint8_t> Chunk(std::vector<Event> events, int endTick) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
  });
  std::vector<std::uint8_t> body;
  int now = 0;
  for (const auto& e : events) {
    PutVarLen(body, std::uint32_t(e.tick - now));
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    now = e.tick;
  }
  // The closing delta carries the silence after the last event: if that falls at tick 1800 of
  // 1920, the end marker waits 120.
  PutVarLen(body, std::uint32_t(std::max(0, endTick - now)));
  auto end = Meta(0x2F, {});
  body.insert(body.end(), end.begin(), end.end());
  std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
  PutBE(chunk, std::uint32_t(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

bool WriteMidi(const std::string& path, const Song& song) {
  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
  PutBE(file, 6, 4);
  PutBE(file, 1, 2);  // format 1
  // One more than the song's tracks, for the conductor.
  PutBE(file, std::uint32_t(song.tracks.size() + 1), 2);
  PutBE(file, TicksPerBeat, 2);

  std::vector<Event> conductor;
  conductor.push_back({0, 0, Meta(0x03, Text(song.title))});
  // The format stores the beat unit as a power of two, so 2 means quarter notes.
  int denomPow = 2;
  conductor.push_back({0, 0,
                       Meta(0x58, {static_cast<std::uint8_t>(song.beatsPerBar),
                                   static_cast<std::uint8_t>(denomPow), 24, 8})});
  conductor.push_back(
      {0, 0,
       Meta(0x59, {static_cast<std::uint8_t>(static_cast<std::int8_t>(song.keySharps)),
                   static_cast<std::uint8_t>(song.minor ? 1 : 0)})});
  // Microseconds per beat: 120 bpm gives 500000. The value goes out in three bytes, so bpm must be
  // at least 4, which gives 15000000.
  std::uint32_t usPerBeat = std::uint32_t(60000000 / song.bpm);
  std::vector<std::uint8_t> tempo;
  PutBE(tempo, usPerBeat, 3);
  conductor.push_back({0, 0, Meta(0x51, tempo)});
  auto c0 = Chunk(conductor, song.lengthTicks);
  file.insert(file.end(), c0.begin(), c0.end());

  for (const auto& t : song.tracks) {
    std::vector<Event> ev;
    auto ch = static_cast<std::uint8_t>(t.channel & 15);
    ev.push_back({0, 0, Meta(0x03, Text(t.name))});
    ev.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 121, 0}});
    if (t.channel != DrumChannel)
      ev.push_back(
          {0, 0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(t.program)}});
    else
      ev.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), 0}});
    ev.push_back(
        {0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(t.volume)}});
    ev.push_back(
        {0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 10, static_cast<std::uint8_t>(t.pan)}});
    ev.push_back(
        {0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 91, static_cast<std::uint8_t>(t.reverb)}});
    ev.push_back(
        {0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 93, static_cast<std::uint8_t>(t.chorus)}});
    for (const auto& n : t.notes) {
      if (n.tick >= song.lengthTicks || n.length <= 0) continue;
      int end = std::min(n.tick + n.length, song.lengthTicks);
      auto key = static_cast<std::uint8_t>(std::clamp(n.key, 0, 127));
      // Velocity starts at 1 because a note-on with velocity 0 means a note-off.
      auto vel = static_cast<std::uint8_t>(std::clamp(n.velocity, 1, 127));
      ev.push_back({n.tick, 2, {static_cast<std::uint8_t>(0x90 | ch), key, vel}});
      ev.push_back({end, 1, {static_cast<std::uint8_t>(0x80 | ch), key, 0}});
    }
    auto c = Chunk(std::move(ev), song.lengthTicks);
    file.insert(file.end(), c.begin(), c.end());
  }

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  std::fwrite(file.data(), 1, file.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace music
