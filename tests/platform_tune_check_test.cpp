// The tune check: what passes to the mixer and what is refused, with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/decoders.h"
#include "support/files.h"
#include "support/tunes.h"

using namespace test_tunes;

namespace {

// The reason the check gives, or "" when the tune passes. The bytes are an
// exact-size copy, so a read past their end is caught by the sanitizers.
std::string Verdict(const Bytes& bytes) {
  const Bytes exact(bytes);
  std::string error;
  return platform::CheckMidi(exact.data(), exact.size(), error) ? "" : error;
}

// One track of `events` and its end, under a format-0 header.
Bytes Tune(const Bytes& events) { return Cat({Header(0, 1), Track(Cat({events, endOfTrack}))}); }
// One track of exactly `events`, which must end it themselves.
Bytes Bare(const Bytes& events) { return Cat({Header(0, 1), Track(events)}); }
// One sound note track under `header`.
Bytes Under(const Bytes& header) { return Cat({header, Track(Cat({oneNote, endOfTrack}))}); }

// Each track holds one note of its own key and channel.
Bytes Tracks(int count) {
  Bytes out = Header(1, count);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t channel = std::uint8_t(i % 16), key = std::uint8_t(60 + i / 16);
    const Bytes note = Cat({{0x00, std::uint8_t(0x90 | channel), key, 100},
                            VarLen(1920),
                            {std::uint8_t(0x80 | channel), key, 0}});
    out = Cat({out, Track(Cat({note, endOfTrack}))});
  }
  return out;
}

TEST(TuneCheck, PassesSoundTunesAndRefusesDamagedOnesWithAPlainReason) {
  const Bytes sysex = {0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7};
  const Bytes text = {0x00, 0xFF, 0x01, 0x02, 'h', 'i'};
  const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const Bytes good = OneNoteTune();
  const Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0};
  const Bytes foreign = {'X', 'F', 'I', 'H', 0, 0, 0, 0};
  const struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;  // "" for a tune that passes
  } cases[] = {
      {"one note", good, ""},
      {"a conductor track, then the notes",
       Cat({Header(1, 2), Track(Cat({tempo, endOfTrack})), Track(Cat({oneNote, endOfTrack}))}), ""},
      {"running status", Tune({0x00, 0x90, 60, 100, 0x8F, 0x00, 60, 0}), ""},
      {"sysex and text among the notes", Tune(Cat({sysex, text, oneNote})), ""},
      {"format 2", Under(Header(2, 1)), ""},
      {"anything after the last track", Cat({good, foreign, {'a'}}), ""},
      {"127 tracks", Tracks(127), ""},

      {"empty", {}, "file is empty"},
      {"three bytes", {'M', 'T', 'h'}, "not a MIDI file"},
      {"random bytes", NoiseBytes(3000), "not a MIDI file"},
      {"a wave file", wave, "not a MIDI file"},
      {"header length 7", Cat({Header(0, 1, 480, 7), {0}, Track(Cat({oneNote, endOfTrack}))}),
       "not a MIDI file"},
      {"header length 5", Under(Header(0, 1, 480, 5)), "not a MIDI file"},
      {"format 3", Under(Header(3, 1)), "not a MIDI file"},
      {"SMPTE timing", Under(Header(0, 1, 0xE728)), "unsupported timing"},
      {"no ticks per beat", Under(Header(0, 1, 0)), "unsupported timing"},

      {"header cut", Bytes(good.begin(), good.begin() + 10), "cut short"},
      {"header alone", Header(0, 1), "cut short"},
      {"65,535 tracks claimed, one there", Under(Header(1, 65535)), "cut short"},
      {"cut mid-track", Bytes(good.begin(), good.end() - 3), "cut short"},
      {"a track with no end", Bare(oneNote), "cut short"},
      {"an event cut at the chunk's end", Cat({Bare({0x00, 0x90, 60}), endOfTrack}), "cut short"},
      {"huge sysex length", Tune(Cat({{0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 0xF7}, oneNote})),
       "cut short"},
      {"text longer than its track", Tune(Cat({{0x00, 0xFF, 0x01, 0x40, 'a'}, oneNote})),
       "cut short"},

      {"a delta of five bytes", Tune(Cat({{0x81, 0x81, 0x81, 0x81, 0x01}, oneNote})),
       "damaged track"},
      {"a data byte before any status", Tune({0x00, 60, 100}), "damaged track"},
      {"running status after a meta event", Tune(Cat({oneNote, text, {0x00, 60, 100}})),
       "damaged track"},
      {"a status byte where data belongs", Tune({0x00, 0x90, 0xBC, 100}), "damaged track"},
      {"an end of track with data", Bare(Cat({oneNote, {0x00, 0xFF, 0x2F, 0x01, 0}})),
       "damaged track"},
      {"a tempo of four bytes", Tune(Cat({{0x00, 0xFF, 0x51, 0x04, 0, 7, 0xA1, 0x20}, oneNote})),
       "damaged track"},
      {"a tempo of zero", Tune(Cat({{0x00, 0xFF, 0x51, 0x03, 0, 0, 0}, oneNote})), "damaged track"},
      {"an escaped event", Tune(Cat({{0x00, 0xF7, 0x01, 0xF8}, oneNote})), "unsupported event"},
      {"a system message", Tune(Cat({{0x00, 0xF2, 0x00, 0x00}, oneNote})), "unsupported event"},
      {"a chunk before the track", Cat({Header(0, 1), foreign, Track(Cat({oneNote, endOfTrack}))}),
       "a chunk among the tracks is not a track"},
      {"128 tracks", Tracks(128), "too many tracks"},

      {"no tracks", Header(0, 0), "no notes"},
      {"a length but no notes", Tune({0x83, 0x60, 0xB0, 7, 100}), "no notes"},
      {"note-ons of velocity 0 only", Tune({0x00, 0x90, 60, 0, 0x83, 0x60, 0x80, 60, 0}),
       "no notes"},
      {"notes only at tick 0", Tune({0x00, 0x90, 60, 100, 0x00, 0x80, 60, 0}), "lasts no time"},
      {"a note at tick 0, the end at tick 1", Bare({0x00, 0x90, 60, 100, 0x01, 0xFF, 0x2F, 0}),
       "lasts less than a second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Verdict(c.bytes), c.reason);
  }
}

// A track of `events` (deltas included) and its end `endDelta` ticks after them.
Bytes Ending(const Bytes& events, std::uint32_t endDelta) {
  return Track(Cat({events, VarLen(endDelta), {0xFF, 0x2F, 0x00}}));
}

Bytes TempoAt(std::uint32_t delta, std::uint32_t microsecondsPerBeat) {
  return Cat({VarLen(delta), {0xFF, 0x51, 0x03}, Be(microsecondsPerBeat, 3)});
}

// `count` program changes at one tick in running status, after a first one.
Bytes Changes(int count, std::uint8_t delta = 0) {
  return Cat({{0x00, 0xC0, 0x00}, Repeat({delta, 0x00}, count - 1)});
}

const Bytes noteOn = {0x00, 0x90, 60, 100};

// One track at a millisecond a tick (1,000 ticks a beat, a second a beat),
// ending two seconds after `events`.
Bytes Millis(const Bytes& events) {
  return Cat({Header(0, 1, 1000), Ending(Cat({TempoAt(0, 1000000), events}), 2000)});
}

// 512 program changes at each of `ticks` ticks after the current one.
Bytes Burst(int ticks) {
  Bytes out;
  for (int t = 0; t < ticks; ++t) out = Cat({out, {0x01, 0x00}, Repeat({0x00, 0x00}, 511)});
  return out;
}

// Each limit: real music far inside it passes at the limit and is refused one
// past it; the tunes that froze or flooded the synthesizer's player are refused.
TEST(TuneCheck, RefusesWhatNoRealMusicHasAndPassesUpToEachLimit) {
  const Bytes gap = {0xFF, 0xFF, 0xFF, 0x7F, 0xF0, 0x00};  // 0x0FFFFFFF ticks
  const struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"the end at tick 2^31 - 1", FarEndTune(8, 7), ""},
      {"the end at tick 2^31", FarEndTune(8, 8), "a track ends too late to play"},
      {"the end at tick 2^32 (126 bytes)", FarEndTune(), "a track ends too late to play"},
      {"the end at 2^31 in a second track",
       Cat({Header(1, 2), Track(Cat({oneNote, endOfTrack})), Ending(Repeat(gap, 8), 8)}),
       "a track ends too late to play"},

      {"one second at the default tempo", Cat({Header(0, 1), Ending(noteOn, 960)}), ""},
      {"a tick under a second", Cat({Header(0, 1), Ending(noteOn, 959)}),
       "lasts less than a second"},
      {"one second at twice the tempo, set in another track",
       Cat({Header(1, 2), Ending(TempoAt(0, 250000), 0), Ending(noteOn, 1920)}), ""},
      {"a tick under that",
       Cat({Header(1, 2), Ending(TempoAt(0, 250000), 0), Ending(noteOn, 1919)}),
       "lasts less than a second"},
      {"half the tempo from the second beat, set in another track",
       Cat({Header(1, 2), Ending(TempoAt(480, 1000000), 0), Ending(noteOn, 720)}), ""},
      {"a tick under that",
       Cat({Header(1, 2), Ending(TempoAt(480, 1000000), 0), Ending(noteOn, 719)}),
       "lasts less than a second"},
      {"a tempo at the end changes nothing",
       Cat({Header(0, 1), Ending(Cat({noteOn, TempoAt(960, 100)}), 0)}), ""},
      {"one tick at 32,767 ticks a beat", Cat({Header(0, 1, 32767), Ending(noteOn, 1)}),
       "lasts less than a second"},

      {"16 note-ons of one key at one tick", NoteStormTune(16, 1920), ""},
      {"17", NoteStormTune(17, 1920), "too many notes of one key at one time"},
      {"1,000", NoteStormTune(1000), "too many notes of one key at one time"},
      {"100,000 (300 KB)", NoteStormTune(100000), "too many notes of one key at one time"},
      {"17 over two channels",
       Tune(Cat({Repeat({0x00, 0x90, 60, 100}, 9),
                 Repeat({0x00, 0x91, 60, 100}, 8),
                 VarLen(1920),
                 {0x80, 60, 0}})),
       ""},
      {"17 over two ticks",
       Tune(Cat({Repeat(noteOn, 9),
                 {0x01, 0x90, 60, 100},
                 Repeat(noteOn, 7),
                 VarLen(1920),
                 {0x80, 60, 0}})),
       ""},
      {"17 of which one has velocity 0",
       Tune(Cat({Repeat(noteOn, 16), {0x00, 0x90, 60, 0}, VarLen(1920), {0x80, 60, 0}})), ""},
      {"17 in two tracks",
       Cat({Header(1, 2), Ending(Repeat(noteOn, 9), 1920), Ending(Repeat(noteOn, 8), 1920)}),
       "too many notes of one key at one time"},

      // Each with a note-on and a bank select at tick 0, and the end of track.
      {"512 events at one tick", ProgramChangeTune(510), ""},
      {"513", ProgramChangeTune(511), "too many events at one time"},
      {"1,000 program changes, one tick at 32,767 ticks a beat", ProgramChangeTune(1000, 32767, 1),
       "too many events at one time"},
      {"513 in two tracks",
       Cat({Header(1, 2), Ending(Cat({noteOn, Changes(255)}), 1920), Ending(Changes(256), 0)}),
       "too many events at one time"},
      {"512 in two tracks",
       Cat({Header(1, 2), Ending(Cat({noteOn, Changes(254)}), 1920), Ending(Changes(256), 0)}), ""},

      // At a millisecond a tick: 512 events at each of ticks 0 to 3, one more at
      // tick 4 or at tick 100.
      {"2,048 events in a tenth of a second", Millis(Cat({noteOn, Changes(510), Burst(3)})), ""},
      {"2,049", Millis(Cat({noteOn, Changes(510), Burst(3), {0x01, 0x00}})),
       "too many events in a short time"},
      {"2,048, then more in the next tenth",
       Millis(Cat({noteOn, Changes(510), Burst(3), {0x61, 0x00}})), ""},
      {"4,000 note-ons a tick apart at a tempo of 1 us a beat, one second in all",
       Cat({Header(0, 1, 32767),
            Ending(Cat({TempoAt(0, 1), noteOn, Repeat({0x01, 0x90, 60, 100}, 4000),
                        TempoAt(0, 0xFFFFFF)}),
                   2000)}),
       "too many events in a short time"},

      // A note-on, a first program change, the rest a tick apart, the end.
      {"262,144 events", Cat({Header(0, 1), Ending(Cat({noteOn, Changes(262142, 1)}), 0)}), ""},
      {"262,145", Cat({Header(0, 1), Ending(Cat({noteOn, Changes(262143, 1)}), 0)}),
       "too many events"},

      {"1 MB", Cat({OneNoteTune(), Bytes(platform::MaxTuneBytes - OneNoteTune().size())}), ""},
      {"a byte over 1 MB",
       Cat({OneNoteTune(), Bytes(platform::MaxTuneBytes + 1 - OneNoteTune().size())}),
       "larger than 1 MB"},
      {"600,000 program changes (1.2 MB)", ProgramChangeTune(600000), "larger than 1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Verdict(c.bytes), c.reason);
  }
}

TEST(TuneCheck, EveryTuneTheGameShipsPasses) {
  int tunes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SORVANNE_GAME_DIR)) {
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(Verdict(ReadBytes(entry.path().string())), "");
    ++tunes;
  }
  EXPECT_EQ(tunes, 6);
}

// However a real tune is cut, the check notices.
TEST(TuneCheck, EveryCutOfARealTuneIsRefused) {
  const Bytes tune = ReadBytes(std::string(SORVANNE_GAME_DIR) + "/sotetsu.mid");
  ASSERT_GT(tune.size(), 1000u);
  ASSERT_EQ(Verdict(tune), "");
  for (std::size_t size = 0; size < tune.size(); ++size) {
    const std::string expected = size == 0  ? "file is empty"
                                 : size < 4 ? "not a MIDI file"
                                            : "cut short";
    ASSERT_EQ(Verdict(Bytes(tune.begin(), tune.begin() + static_cast<long>(size))), expected)
        << "cut to " << size << " bytes";
  }
}

}  // namespace
