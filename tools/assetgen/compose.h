// Composing as note data: step lines for melodies, chord symbols, bass, arpeggio and
// drum patterns, and sections that put them together bar by bar.
#pragma once

#include <string>
#include <vector>

#include "midi.h"

namespace music {

// "c4" is 60; sharps "f#3", flats "bb2" and "eb5".
int Key(const std::string& name);

struct Chord {
  int root = 0;                // pitch class 0..11
  std::vector<int> intervals;  // semitones above the root, root first
  int bass = -1;               // pitch class of a slash bass, or -1
};
// "C", "Am", "F#m7", "Bb", "G7", "Dmaj7", "Esus4", "Bdim", "Caug", "C5", "Am/E", "Gadd9".
Chord ParseChord(const std::string& symbol);

// A melody line: one token per step; a note name starts a note, "-" holds it, "." rests,
// "|" is a bar line (no step). A "^" before a note accents it.
void AddLine(Track& t, int startTick, int stepTicks, const std::string& line, int velocity,
             int transpose = 0, float legato = 0.92f);
// Steps in a line (bar lines not counted).
int LineSteps(const std::string& line);

struct DrumLane {
  int key;            // GM drum key on channel 10
  const char* steps;  // one bar: "x" hit, "X" accent, "o" soft, "." rest
};
using DrumPattern = std::vector<DrumLane>;

// One section of a tune: chords per bar, the lines that play over them and the
// patterns of the rhythm parts. Empty or null means the part rests.
struct Section {
  const char* chords;  // "D | A | Bm | G A": one or more chords per bar
  const char* lead = nullptr;
  const char* counter = nullptr;
  int bass = -1, arp = -1, drums = -1, fill = -1;  // pattern indices; fill: last bar's drums
  bool pad = true;
  bool crash = true;  // cymbal on the section's first beat
  int repeat = 1;
  int leadTranspose = 0;
};

struct Voice {
  const char* name;
  int program;
  int volume = 100, pan = 64, reverb = 40, chorus = 0;
};

struct Tune {
  const char* title;
  int bpm;
  int keySharps;
  bool minor;
  int leadStep = TicksPerBeat / 2;  // ticks per melody step
  Voice lead, counter, pad, arp, bass, drums;
  int padCentre = 62, arpBase = 64, bassBase = 36;  // registers
  int leadVelocity = 100, counterVelocity = 80, padVelocity = 62, arpVelocity = 70,
      bassVelocity = 96;
  std::vector<const char*> bassPatterns;  // tokens: 1 3 5 7 8 (chord tones), - . ; 16 steps a bar
  std::vector<const char*>
      arpPatterns;  // tokens: 0..7 index into the chord's rising tones; 16 steps
  std::vector<DrumPattern> drumPatterns;  // 16 steps a bar
  std::vector<Section> sections;
};

Song Arrange(const Tune& tune);

}  // namespace music
