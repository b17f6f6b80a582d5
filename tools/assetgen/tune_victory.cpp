// Boss defeated: a triumphant fanfare, B flat major, 120 bpm. Trumpet and horns over
// strings and harp, a marching kit.
#include "tunes.h"

using namespace music;

namespace {

const char* Fanfare =
    "f5 . f5 f5 bb5 - - - | g5 - f5 - eb5 - g5 - | f5 - - - c6 - - - | bb5 - - - - - . .";
// Moves in step with Fanfare, each note below its partner, so a rhythm changed in one has to
// change in both.
const char* FanfareHorn =
    "d5 . d5 d5 f5 - - - | eb5 - d5 - bb4 - eb5 - | c5 - - - a5 - - - | f5 - - - - - . .";
// The first notes of the bars climb by semitones: d6, eb6, e6, f6. The e natural is the third of
// C, outside the two-flat key.
const char* Rise =
    "d6 - - bb5 g5 - bb5 - | eb6 - - bb5 g5 - eb6 - | e6 - - c6 g5 - c6 - | f6 - - - c6 - a5 -";
const char* RiseHorn =
    "bb5 - - g5 d5 - g5 - | bb5 - - g5 eb5 - bb5 - | c6 - - g5 e5 - g5 - | a5 - - - f5 - c5 -";
// Bar 2 repeats bar 1 one step higher as Eb moves to F. Bars 3 and 4 hold two chords each: in bar
// 3, d6 and a5 are for Dm, bb5 and d6 for Gm.
const char* SongLead =
    "bb5 - g5 - eb5 - g5 - | c6 - a5 - f5 - a5 - | d6 - a5 - bb5 - d6 - | eb6 - - - c6 - - -";
const char* SongHorn =
    "g5 - eb5 - bb4 - eb5 - | a5 - f5 - c5 - f5 - | f5 - d5 - d5 - bb5 - | g5 - - - a5 - - -";
const char* Final = "d6 - - - f6 - - - | bb6 - - - - - . .";
// Stays one chord note under Final: bb5, d6, f6 against d6, f6, bb6.
const char* FinalHorn = "bb5 - - - d6 - - - | f6 - - - - - . .";

DrumPattern March() {
  return {{36, "x.......x......."}, {38, "....X..o....X.oo"}, {42, "x.x.x.x.x.x.x.x."}};
}
DrumPattern Roll() { return {{36, "x.......x......."}, {38, "xoxoxoxoXoXoXXXX"}}; }
DrumPattern Hold() { return {{36, "x.......x......."}, {51, "x...x...x...x..."}}; }

}  // namespace

Tune VictoryTune() {
  Tune t{};
  t.title = "Orange Night";
  t.bpm = 120;
  t.keySharps = -2;
  t.minor = false;
  t.lead = {"Trumpet", 56, 104, 64, 50, 0};
  t.counter = {"Horns", 60, 86, 50, 50, 0};
  t.pad = {"Strings", 48, 66, 80, 60, 0};
  t.arp = {"Harp", 46, 70, 90, 50, 0};
  t.bass = {"Bass", 33, 96, 64, 20, 0};
  t.drums = {"Drums", 0, 96, 64, 40, 0};
  t.padCentre = 62;
  t.arpBase = 62;
  t.bassBase = 34;
  t.bassPatterns = {"1-..5-..1-..5-..", "1-......8-..5-.."};
  // The eight-step wave 01234321 comes twice, so it starts afresh at step 9, where the second
  // chord of a split bar such as "Dm Gm" enters.
  t.arpPatterns = {"0123432101234321"};
  t.drumPatterns = {March(), Roll(), Hold()};
  t.sections = {
      {.chords = "Bb | Eb | F | Bb",
       .lead = Fanfare,
       .counter = FanfareHorn,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 1},
      {.chords = "Gm | Eb | C | F",
       .lead = Rise,
       .counter = RiseHorn,
       .bass = 1,
       .arp = 0,
       .drums = 0,
       .fill = 1},
      {.chords = "Eb | F | Dm Gm | Eb F",
       .lead = SongLead,
       .counter = SongHorn,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 1},
      {.chords = "Bb | Bb",
       .lead = Final,
       .counter = FinalHorn,
       .bass = 1,
       .arp = 0,
       .drums = 2,
       .fill = 1},
  };
  return t;
}
