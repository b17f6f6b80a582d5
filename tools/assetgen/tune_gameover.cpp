// Game over: slow and sombre, A minor, 66 bpm. Piano melody and arpeggio, a cello
// line, slow strings, a hushed kit; the second half turns to the relative major and
// back through E to the start.
#include "tunes.h"

using namespace music;

namespace {

// Bar 7 carries two chords, "Dm E", four steps each: d5 and f5 belong to Dm, e5 and g#4 to E.
const char* Lament =
    "e5 - - - c5 - b4 a4 | c5 - - - a4 - - - | d5 - - - f5 - e5 d5 | e5 - - - - - . . |"
    "a5 - - - e5 - c5 - | f5 - e5 - c5 - a4 - | d5 - f5 - e5 - g#4 - | a4 - - - - - . .";
const char* Cello =
    "c4 - - - e4 - - - | a3 - - - c4 - - - | f4 - - - a4 - - - | g#4 - - - b4 - - - |"
    "c5 - - - a4 - - - | a4 - - - f4 - - - | f4 - - - b3 - - - | c4 - - - - - . .";
// Bar 7 spells out E7 upwards (e5, g#5, b5, d6). In bar 8 c6 is foreign to the E chord and settles
// on b5.
const char* LamentB =
    "a5 - - - g5 - f5 - | g5 - - - d5 - - - | e5 - - - g5 - c6 - | b5 - - - a5 - - - |"
    "a5 - - - f5 - d5 - | g5 - f5 - d5 - b4 - | e5 - g#5 - b5 - d6 - | c6 - - - b5 - - .";
// Two chord notes a bar, four steps each, so a changed chord needs its pair changed too: E7 has
// g#3 and b3.
const char* CelloB =
    "c4 - - - f4 - - - | b3 - - - d4 - - - | c4 - - - e4 - - - | e4 - - - c4 - - - |"
    "d4 - - - f4 - - - | b3 - - - d4 - - - | g#3 - - - b3 - - - | g#3 - - - e4 - - -";

// Every hit is the soft mark o; no row has x or X.
DrumPattern Hush() {
  return {{36, "o.......o......."}, {37, "........o......."}, {51, "o...o...o...o..."}};
}

}  // namespace

Tune GameOverTune() {
  Tune t{};
  t.title = "Sotetsu";
  t.bpm = 66;
  t.keySharps = 0;
  t.minor = true;
  t.lead = {"Piano", 0, 100, 64, 60, 0};
  t.counter = {"Cello", 42, 76, 44, 60, 0};
  t.pad = {"Slow strings", 49, 58, 84, 80, 0};
  t.arp = {"Piano arpeggio", 0, 56, 76, 60, 0};
  t.bass = {"Bass", 32, 84, 64, 30, 0};
  t.drums = {"Drums", 0, 70, 64, 50, 0};
  t.padCentre = 60;
  t.arpBase = 57;
  t.bassBase = 33;
  t.padVelocity = 50;
  t.arpVelocity = 52;
  t.leadVelocity = 88;
  t.bassPatterns = {"1-------5-------"};
  // The figure starts again at step 9, which is where E enters in the split "Dm E" bar.
  t.arpPatterns = {"0.1.2.1.0.1.2.1."};
  t.drumPatterns = {Hush()};
  // Each section is eight bars, about 29 seconds at 66 bpm.
  t.sections = {
      {.chords = "Am | F | Dm | E | Am | F | Dm E | Am",
       .lead = Lament,
       .counter = Cello,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .crash = false},
      {.chords = "F | G | C | Am | Dm | G | E7 | E",
       .lead = LamentB,
       .counter = CelloB,
       .bass = 0,
       .arp = 0,
       .drums = 0,
       .crash = false},
  };
  return t;
}
