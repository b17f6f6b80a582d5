// Stage 2: driving and heavy, E minor, 140 bpm. A distorted guitar lead over a
// galloping bass and chugging rhythm guitar, synth strings and a pounding kit.
#include "tunes.h"

using namespace music;

namespace {

// The d#5 in bar 8 is the third of B; the one-sharp key does not contain it, so it carries its own
// sign.
const char* ThemeA =
    "e5 - - b4 e5 - g5 - | g5 - e5 - c5 - e5 - | f#5 - - d5 f#5 - a5 - | g5 - f#5 - e5 - - . |"
    "e5 - - b4 e5 - g5 - | c6 - b5 - a5 - g5 - | a5 - g5 - f#5 - e5 - | d#5 - - - f#5 - b5 -";
// Follows ThemeA's rhythm step for step, each note below the lead's (b4 under e5, g4 under b4), so
// a change of rhythm in one string has to be made in the other.
const char* CounterA =
    "b4 - - g4 b4 - e5 - | e5 - c5 - g4 - c5 - | d5 - - a4 d5 - f#5 - | e5 - d5 - b4 - - . |"
    "b4 - - g4 b4 - e5 - | g5 - g5 - e5 - e5 - | e5 - e5 - c5 - c5 - | b4 - - - d#5 - f#5 -";
const char* ThemeA2 =
    "b5 - - g5 b5 - e6 - | e6 - d6 - c6 - b5 - | a5 - - f#5 a5 - d6 - | b5 - - - g5 - e5 - |"
    "e5 - g5 - c6 - b5 - | a5 - f#5 - d5 - f#5 - | d#5 - f#5 - b5 - a5 - | b5 - - - - - . .";
// Bar 5 lifts the opening figure from Am to C: a4, c5, e5 becomes c5, e5, g5.
const char* ThemeB =
    "a4 . a4 c5 e5 - d5 c5 | b4 - - - g4 - b4 - | a4 . a4 c5 e5 - g5 e5 | f#5 - - - d#5 - b4 - |"
    "c5 . c5 e5 g5 - f#5 e5 | d5 - - - b4 - d5 - | e5 - c5 - a4 - c5 e5 | d#5 - - - f#5 - - -";
// Its section sets no lead, so these long notes are the melody: the thirds of C, D and B, then f#5
// and b5.
const char* BreakCounter =
    "e5 - - - - - - - | f#5 - - - - - - - | d#5 - - - - - - - | f#5 - - - b5 - - -";

DrumPattern Drive() {
  return {{36, "x.x.x.x.x.x.x.x."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}};
}
// Row 36 has the rhythm of the first bass and arp patterns, x.xx.xx. in each half bar. Sections
// that pick .drums = 1 also pick .bass = 0 and .arp = 0, which keeps the three locked together.
DrumPattern Gallop() {
  return {{36, "x.xx.xx.x.xx.xx."}, {38, "....X.......X..."}, {51, "x.x.x.x.x.x.x.x."}};
}
DrumPattern Half() {
  return {{36, "x.........x....."}, {38, "........X......."}, {42, "x...x...x...x..."}};
}
// Row 45 fills the gap that row 38 leaves at step 11, and 41 doubles 38 on step 12.
DrumPattern Fill() {
  return {{36, "x...x...x......."},
          {38, "....X...xx.xxXxX"},
          {45, "..........x....."},
          {41, "...........x...."}};
}

}  // namespace

Tune StageTwoTune() {
  Tune t{};
  t.title = "Fortress";
  t.bpm = 140;
  t.keySharps = 1;
  t.minor = true;
  t.lead = {"Guitar", 30, 92, 64, 40, 0};
  t.counter = {"Brass", 62, 74, 44, 40, 0};
  t.pad = {"Synth strings", 50, 60, 84, 60, 0};
  t.arp = {"Rhythm guitar", 29, 66, 96, 20, 0};
  t.bass = {"Bass", 34, 104, 64, 10, 0};
  t.drums = {"Drums", 0, 110, 64, 30, 0};
  t.padCentre = 60;
  t.arpBase = 45;
  t.bassBase = 33;
  t.arpVelocity = 76;
  t.bassPatterns = {"1.11.11.1.11.11.", "1.1.1.1.8.1.7.5.", "1-------5-------"};
  t.arpPatterns = {"0.00.00.0.00.00.", "0.0.0.0.0.0.0.0."};
  t.drumPatterns = {Drive(), Gallop(), Half(), Fill()};
  t.sections = {
      {.chords = "Em | Em | C | D", .bass = 0, .arp = 0, .drums = 1, .fill = 3, .pad = false},
      {.chords = "Em | C | D | Em | Em | C | Am | B",
       .lead = ThemeA,
       .bass = 1,
       .arp = 1,
       .drums = 0,
       .fill = 3},
      {.chords = "Em | C | D | Em | C | D | B | B",
       .lead = ThemeA2,
       .bass = 0,
       .arp = 0,
       .drums = 1,
       .fill = 3},
      {.chords = "Am | Em | Am | B | C | G | Am | B",
       .lead = ThemeB,
       .bass = 1,
       .arp = 1,
       .drums = 0,
       .fill = 3},
      {.chords = "C | D | B | B", .counter = BreakCounter, .bass = 2, .drums = 2, .fill = 3},
      {.chords = "Em | C | D | Em | Em | C | Am | B",
       .lead = ThemeA,
       .counter = CounterA,
       .bass = 0,
       .arp = 0,
       .drums = 1,
       .fill = 3},
  };
  return t;
}
