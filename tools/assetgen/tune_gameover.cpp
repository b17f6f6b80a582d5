// Game over: slow and sombre, A minor, 66 bpm. Piano melody and arpeggio, a cello
// line, slow strings, a hushed kit.
#include "tunes.h"

using namespace music;

namespace {

const char* kLament =
    "e5 - - - c5 - b4 a4 | c5 - - - a4 - - - | d5 - - - f5 - e5 d5 | e5 - - - - - . . |"
    "a5 - - - e5 - c5 - | f5 - e5 - c5 - a4 - | d5 - f5 - e5 - g#4 - | a4 - - - - - . .";
const char* kCello =
    "c4 - - - e4 - - - | a3 - - - c4 - - - | f4 - - - a4 - - - | g#4 - - - b4 - - - |"
    "c5 - - - a4 - - - | a4 - - - f4 - - - | f4 - - - b3 - - - | c4 - - - - - . .";

DrumPattern Hush() { return {{36, "o.......o......."}, {37, "........o......."}, {51, "o...o...o...o..."}}; }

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
  t.arpPatterns = {"0.1.2.1.0.1.2.1."};
  t.drumPatterns = {Hush()};
  t.sections = {
      {.chords = "Am | F | Dm | E | Am | F | Dm E | Am", .lead = kLament, .counter = kCello, .bass = 0, .arp = 0, .drums = 0, .crash = false},
  };
  return t;
}
