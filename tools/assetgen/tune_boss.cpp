// The boss: intense, C minor, 162 bpm. Brass theme over a string ostinato and choir,
// orchestra hits on the accents, a hard-hitting kit with toms.
#include "tunes.h"

using namespace music;

namespace {

// The two literals join with nothing between them, so the bar sign that ends the first one keeps
// the last step of bar 4 apart from the c5 of bar 5. Eight bars of eight steps line up with the
// eight chords of the sections that use it. Bars 4 and 8 take b4, which is outside the three-flat
// key, as the third of G.
const char* ThemeA =
    "c5 - - g4 c5 - eb5 - | eb5 - d5 - c5 - ab4 - | bb4 - - f4 bb4 - d5 - | d5 - - - b4 - g4 - |"
    "c5 - - g4 c5 - eb5 g5 | ab5 - g5 - eb5 - c5 - | f5 - eb5 - d5 - c5 - | b4 - - - d5 - g5 -";
// Struck on steps 1, 4 and 7, on the root of the bar's chord (c5 for Cm, ab4 for Ab). The two G
// bars depart from this to climb to b4, and in bar 8 on to d5.
const char* HitsA =
    "c5 . . c5 . . c5 . | ab4 . . ab4 . . ab4 . | bb4 . . bb4 . . bb4 . | g4 . . g4 . . b4 . |"
    "c5 . . c5 . . c5 . | ab4 . . ab4 . . ab4 . | f4 . . f4 . . f4 . | g4 . . g4 . g4 b4 d5";
const char* ThemeA2 =
    "g5 - - eb5 g5 - c6 - | c6 - bb5 - ab5 - g5 - | f5 - - d5 f5 - bb5 - | g5 - - - eb5 - - - |"
    "f5 - ab5 - c6 - ab5 - | db6 - c6 - ab5 - f5 - | g5 - b5 - d6 - b5 - | g5 - - - - - . .";
const char* ThemeB =
    "c6 . c6 c6 bb5 - ab5 - | bb5 . bb5 bb5 ab5 - g5 - | "
    "g5 . g5 g5 f5 - d5 - | eb5 - - - c5 - - - |"
    "c6 . c6 c6 bb5 - ab5 - | d6 . d6 d6 c6 - bb5 - | b5 - - - d6 - - - | g6 - - - f6 - d6 b5";
// One hit a bar for six bars, then three, then four, so the hits crowd together over the two
// closing G bars.
const char* HitsB =
    "ab4 . . . . . . . | bb4 . . . . . . . | g4 . . . . . . . | c5 . . . . . . . |"
    "ab4 . . . . . . . | bb4 . . . . . . . | g4 . . g4 . . g4 . | g4 . g4 . g4 . g4 .";
const char* Breakdown =
    "ab5 - - - - - - - | g5 - - - b5 - - - | c6 - - - - - g5 - | ab5 - - - c6 - - - |"
    "f6 - - - - - c6 - | d6 - - - b5 - - - | c6 - - - eb6 - - - | d6 - - - - - b5 -";
const char* IntroHits =
    "c5 . . c5 . . c5 . | c5 . . c5 . . c5 . | ab4 . . ab4 . . ab4 . | g4 - - - b4 - d5 -";

DrumPattern Pound() {
  return {{36, "x.x.x.x.x.x.x.x."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}};
}
DrumPattern Storm() {
  return {{36, "x.xxx.x.x.xxx.x."}, {38, "....X..o....X.o."}, {51, "x.x.x.x.x.x.x.x."}};
}
// Row 36 doubles both of the others: 41 has steps 1, 4 and 7, and 45 has 9, 12 and 15, so a hit
// that moves has to move in two rows.
DrumPattern Toms() {
  return {{36, "x..x..x.x..x..x."}, {41, "x..x..x........."}, {45, "........x..x..x."}};
}
// The single accent on step 9, against 5 and 13 in Pound, makes the same tempo feel half as fast.
DrumPattern Half() {
  return {{36, "x.........x....."}, {38, "........X......."}, {51, "x...x...x...x..."}};
}
DrumPattern Fill() {
  return {{36, "x...x...x...x..."},
          {38, "....X...xxxxXXXX"},
          {48, "..x............."},
          {45, "......x........."}};
}

}  // namespace

Tune BossTune() {
  Tune t{};
  t.title = "Eclipse Cloud";
  t.bpm = 162;
  t.keySharps = -3;
  t.minor = true;
  t.lead = {"Brass", 61, 104, 60, 50, 0};
  t.counter = {"Hits", 55, 80, 68, 50, 0};
  t.pad = {"Choir", 52, 64, 40, 70, 0};
  t.arp = {"Strings", 48, 80, 90, 40, 0};
  t.bass = {"Bass", 38, 104, 64, 10, 0};
  t.drums = {"Drums", 0, 112, 64, 30, 0};
  t.padCentre = 62;
  t.arpBase = 55;
  t.bassBase = 31;
  t.arpVelocity = 78;
  t.bassPatterns = {"1111111111111111", "1.1.1.1.1.1.1.1.", "1-------1-------"};
  t.arpPatterns = {"0202020202020202", "0120012001200120"};
  // Sections choose from these lists by position, counting from zero: .drums = 2 is Toms and .fill
  // = 4 is Fill. Add new patterns at the end, or the sections' numbers shift.
  t.drumPatterns = {Pound(), Storm(), Toms(), Half(), Fill()};
  t.sections = {
      {.chords = "Cm | Cm | Ab | G",
       .counter = IntroHits,
       .bass = 1,
       .arp = 0,
       .drums = 2,
       .fill = 4,
       .pad = false},
      {.chords = "Cm | Ab | Bb | G | Cm | Ab | Fm | G",
       .lead = ThemeA,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .fill = 4},
      {.chords = "Cm | Ab | Bb | Eb | Fm | Db | G | G",
       .lead = ThemeA2,
       .bass = 0,
       .arp = 1,
       .drums = 1,
       .fill = 4},
      {.chords = "Ab | Bb | Gm | Cm | Ab | Bb | G | G",
       .lead = ThemeB,
       .counter = HitsB,
       .bass = 1,
       .arp = 0,
       .drums = 1,
       .fill = 4},
      {.chords = "Fm | G | Cm | Ab | Fm | G | Ab | G",
       .lead = Breakdown,
       .bass = 2,
       .arp = 1,
       .drums = 3,
       .fill = 4},
      {.chords = "Cm | Ab | Bb | G | Cm | Ab | Fm | G",
       .lead = ThemeA,
       .counter = HitsA,
       .bass = 0,
       .arp = 0,
       .drums = 1,
       .fill = 4},
  };
  return t;
}
