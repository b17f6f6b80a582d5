// Stage 1: bright and brisk, D major, 150 bpm. A saw lead over square arpeggios,
// a brass counter-line, warm strings and a driving beat.
#include "tunes.h"

using namespace music;

namespace {

// Melodies in eighth notes, eight steps a bar.
const char* ThemeA =
    "f#5 - a5 - d6 - c#6 d6 | e6 - c#6 - a5 - - . | d6 - b5 - f#5 - b5 c#6 | d6 - - - b5 - - . |"
    "f#5 - a5 - d6 - e6 f#6 | e6 - c#6 - a5 - e6 - | d6 - b5 - g5 - b5 d6 | c#6 - - - e6 - - .";
// Bars 1 to 3 repeat ThemeA, so a change to the opening belongs in both strings. Bar 7 splits
// between G (d6, b5) and A (c#6, e6), which lets bar 8 land on the home note d6, where ThemeA
// stops on the A chord.
const char* ThemeA2 =
    "f#5 - a5 - d6 - c#6 d6 | e6 - c#6 - a5 - - . | d6 - b5 - f#5 - b5 c#6 | d6 - - - g6 - f#6 e6 |"
    "f#6 - d6 - a5 - f#6 - | e6 - c#6 - a5 - c#6 e6 | d6 - b5 - c#6 - e6 - | d6 - - - - - . .";
// One note per half bar, taken from the chord beneath; the split bar 7 gets b4 for G and c#5 for
// A.
const char* CounterA2 =
    "a4 - - - d5 - - - | c#5 - - - e5 - - - | b4 - - - d5 - - - | b4 - - - d5 - - - |"
    "a4 - - - f#5 - - - | e5 - - - c#5 - - - | b4 - - - c#5 - - - | a4 - - - - - . .";
// Bar 6 is bar 2 with each note raised to the next one of the A chord: c#6, a5, e5 becomes e6,
// c#6, a5.
const char* ThemeB =
    "b5 - a5 b5 - d6 - b5 | c#6 - - a5 - - e5 - | f#5 - e5 f#5 - a5 - c#6 | b5 - - - - - . . |"
    "b5 - a5 b5 - d6 - g6 | e6 - - c#6 - - a5 - | d6 - c#6 b5 - f#5 - b5 | a5 - - - e5 - a5 c#6";
const char* CounterB =
    "d5 - - - g5 - - - | e5 - - - a5 - - - | c#5 - - - f#5 - - - | d5 - - - f#5 - - - |"
    "d5 - - - g5 - - - | c#5 - - - e5 - - - | f#5 - - - d5 - - - | c#5 - - - e5 - - -";
// The last bar runs down A7 (a6, g6, e6, c#6), whose pull towards D prepares the D chord that
// opens the next section.
const char* Bridge =
    "f#6 - - - - - e6 d6 | d6 - - - b5 - - - | a5 - - - d6 - f#6 - | e6 - - - - - . . |"
    "f#6 - - - - - g6 f#6 | e6 - - - d6 - b5 - | g5 - b5 - e6 - g6 - | a6 - - - g6 - e6 c#6";
// Two bars, to match the two chords of its section, closing on c#6, the leading note of D.
const char* TurnLead = "b5 - d6 - g6 - - . | a6 - - - e6 - c#6 -";

DrumPattern Beat() {
  return {{36, "x.....x.x.....x."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}};
}
DrumPattern Drive() {
  return {{36, "x...x.x.x...x.x."}, {38, "....X.......X..o"}, {42, "xoxoxoxoxoxoxoxo"}};
}
DrumPattern Intro() { return {{36, "x...x...x...x..."}, {46, "..x...x...x...x."}}; }
// From step 9 the run passes from row to row without a gap: 50 twice, 47 twice, then 38 four
// times.
DrumPattern Fill() {
  return {{36, "x.......x......."},
          {38, "....X.......xxXX"},
          {50, "........xx......"},
          {47, "..........xx...."}};
}

}  // namespace

Tune StageOneTune() {
  Tune t{};
  t.title = "Corona";
  t.bpm = 150;
  t.keySharps = 2;
  t.minor = false;
  t.lead = {"Lead", 81, 100, 64, 40, 30};
  t.counter = {"Brass", 61, 78, 40, 50, 0};
  t.pad = {"Strings", 48, 62, 84, 60, 0};
  t.arp = {"Arpeggio", 80, 58, 90, 30, 20};
  t.bass = {"Bass", 38, 96, 64, 10, 0};
  t.drums = {"Drums", 0, 100, 64, 30, 0};
  t.padCentre = 64;
  t.arpBase = 58;
  t.bassBase = 38;
  t.bassPatterns = {"1.1.8.1.5.1.8.5.", "1.......1.......", "1..1..8.1..1..5."};
  t.arpPatterns = {"0123210123432123", "0.2.4.2.0.2.4.2."};
  t.drumPatterns = {Beat(), Drive(), Intro(), Fill()};
  // Designated initialisers have to follow the order in which the fields are declared, and a field
  // left out takes its default, as .lead does in the first section.
  t.sections = {
      {.chords = "D | D", .bass = 1, .arp = 1, .drums = 2, .pad = false, .crash = false},
      {.chords = "D | A | Bm | G | D | A | G | A",
       .lead = ThemeA,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 3},
      {.chords = "D | A | Bm | G | D | A | G A | D",
       .lead = ThemeA2,
       .counter = CounterA2,
       .bass = 0,
       .arp = 0,
       .drums = 1,
       .fill = 3},
      {.chords = "G | A | F#m | Bm | G | A | Bm | A",
       .lead = ThemeB,
       .counter = CounterB,
       .bass = 2,
       .arp = 1,
       .drums = 0,
       .fill = 3},
      {.chords = "Bm | G | D | A | Bm | G | Em | A7",
       .lead = Bridge,
       .bass = 1,
       .arp = 0,
       .drums = 0,
       .fill = 3},
      {.chords = "D | A | Bm | G | D | A | G A | D",
       .lead = ThemeA2,
       .counter = CounterA2,
       .bass = 0,
       .arp = 0,
       .drums = 1},
      {.chords = "G | A",
       .lead = TurnLead,
       .bass = 0,
       .arp = 0,
       .drums = 1,
       .fill = 3,
       .crash = false},
  };
  return t;
}
