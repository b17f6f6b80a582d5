// Stage 3: tense and fast, F sharp minor (harmonic), 174 bpm. A saw lead over
// sixteenth-note arpeggios and an octave-pumping bass, choir pad, four-on-the-floor kit;
// the bridge leans on the flat second (G) for unease.
#include "tunes.h"

using namespace music;

namespace {

// The e#5 is the raised seventh of F sharp minor and the third of C#; it is the same pitch as f5
// but is spelt to match the chord.
const char* ThemeA =
    "c#6 - c#6 a5 f#5 - c#6 - | d6 - c#6 - a5 - f#5 - | "
    "e5 - g#5 - b5 - e6 - | e#5 - g#5 - c#6 - - . |"
    "f#5 - a5 - c#6 - f#6 - | f#6 - e6 - d6 - a5 - | b5 - d6 - f#6 - e6 d6 | c#6 - - - e#5 - g#5 -";
// Bars 1 and 2 share a5 and f#5 because F#m and D both contain them. The line crosses above the
// lead at times, as in bar 3, where g#5 sounds over e5.
const char* CounterA =
    "a5 - - - f#5 - - - | a5 - - - f#5 - - - | g#5 - - - b5 - - - | g#5 - - - e#5 - - - |"
    "c#5 - - - f#5 - - - | d6 - - - a5 - - - | f#5 - - - b5 - - - | g#5 - - - c#6 - - -";
const char* ThemeA2 =
    "a5 - c#6 - f#6 - e6 - | f#6 - e6 - d6 - c#6 - | b5 - g#5 - e5 - g#5 b5 | c#6 - - - a5 - - - |"
    "d6 - f#6 - a6 - f#6 - | b6 - a6 - f#6 - d6 - | c#6 - e#6 - g#6 - e#6 - | c#6 - - - - - . .";
// Two kinds of chord on C# meet here: C#m in bars 2 and 6 goes with e natural, while the closing
// C# takes e#6, so chord text and melody have to change together.
const char* ThemeB =
    "d6 . d6 - c#6 . b5 - | c#6 . c#6 - b5 . g#5 - | a5 . a5 - b5 . c#6 - | b5 - - - g#5 - e5 - |"
    "d6 . d6 - c#6 . b5 - | e6 . e6 - c#6 . g#5 - | f#6 . f#6 - e6 . d6 - | e#6 - - - c#6 - - -";
// The g5 and g6 in bars 2 and 4 are natural to fit the G chord, while bars 1 and 6 keep the g#5 of
// the key.
const char* Bridge =
    "f#5 - g#5 - a5 - c#6 - | b5 - - - g5 - d6 - | c#6 - - - a5 - f#5 - | g5 - b5 - d6 - g6 - |"
    "f#6 - - - d6 - a5 - | g#5 - b5 - e6 - g#6 - | e#6 - - - g#6 - - - | b6 - - - g#6 - e#6 -";
// F sharp is common to F#m, D and Bm, so the note can stay put for three bars before falling to
// e#5 for C#.
const char* OutroCounter =
    "f#5 - - - - - - - | f#5 - - - - - - - | f#5 - - - - - - - | e#5 - - - - - - -";

DrumPattern Floor() {
  return {{36, "x...x...x...x..."}, {38, "....X.......X..."}, {42, "xoxoxoxoxoxoxoxo"}};
}
DrumPattern Tense() {
  return {{36, "x..x..x...x..x.."},
          {40, "....X.......X..."},
          {42, "xoxoxoxoxoxoxoxo"},
          {46, "..............x."}};
}
DrumPattern Build() { return {{36, "x...x...x...x..."}, {42, "..x...x...x...x."}}; }
DrumPattern Roll() { return {{36, "x...x...x...x..."}, {38, "..o.o.o.xxxxXXXX"}}; }

}  // namespace

Tune StageThreeTune() {
  Tune t{};
  t.title = "Urfyla";
  t.bpm = 174;
  t.keySharps = 3;
  t.minor = true;
  t.lead = {"Lead", 81, 96, 64, 50, 20};
  t.counter = {"Brass", 62, 70, 44, 50, 0};
  t.pad = {"Choir", 91, 58, 84, 70, 0};
  t.arp = {"Sequence", 80, 56, 88, 40, 10};
  t.bass = {"Bass", 38, 100, 64, 10, 0};
  t.drums = {"Drums", 0, 104, 64, 30, 0};
  t.padCentre = 64;
  t.arpBase = 62;
  t.bassBase = 30;
  t.bassPatterns = {"1818181818181818", "1.1.8.1.1.1.8.1.", "1-------1-------"};
  // The second pattern runs a three-note group over sixteen steps, five groups and one step over:
  // steps 1, 5, 9 and 13 get 0, 1, 2 and 0, so the stress keeps shifting. The bar ends on 0, just
  // before a repeat begins on 0.
  t.arpPatterns = {"0123012301230123", "0120120120120120"};
  t.drumPatterns = {Floor(), Tense(), Build(), Roll()};
  t.sections = {
      {.chords = "F#m | D | Bm | C#", .bass = 1, .arp = 0, .drums = 2, .fill = 3, .pad = false},
      {.chords = "F#m | D | E | C# | F#m | D | Bm | C#",
       .lead = ThemeA,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 3},
      {.chords = "F#m | D | E | A | D | Bm | C# | C#",
       .lead = ThemeA2,
       .bass = 0,
       .arp = 1,
       .drums = 0,
       .fill = 3},
      {.chords = "Bm | C#m | D | E | Bm | C#m | D | C#",
       .lead = ThemeB,
       .bass = 1,
       .arp = 0,
       .drums = 1,
       .fill = 3},
      {.chords = "F#m | G | F#m | G | D | E | C#7 | C#7",
       .lead = Bridge,
       .bass = 2,
       .arp = 1,
       .drums = 1,
       .fill = 3},
      {.chords = "F#m | D | E | C# | F#m | D | Bm | C#",
       .lead = ThemeA,
       .counter = CounterA,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 3},
      {.chords = "F#m | D | Bm | C#",
       .counter = OutroCounter,
       .bass = 1,
       .arp = 0,
       .drums = 2,
       .fill = 3},
  };
  return t;
}
