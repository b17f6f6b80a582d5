/*
 * Turns a tune written as text (chord symbols, melody lines, 16-step patterns) into a song of
 * timed notes. Arrange expands the patterns once into an Arrangement, then plays the sections in
 * order, repeats included, each play appending notes to shared tracks from a running tick. Melody
 * lines go through AddLine; pad, arpeggio and bass take their harmony from the bar's parsed
 * chords, and drums need only the bar's start. Note starts are absolute ticks from the beginning
 * of the song. Text that fails a check ends the program through Fail, so no partial song is
 * returned.
 */
#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace music {

namespace {

constexpr int Bar = 4 * TicksPerBeat;
// Sixteen steps fill a bar exactly only while TicksPerBeat is divisible by 4.
constexpr int Step16 = TicksPerBeat / 4;

// Being noreturn, it lets BassKey end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "assetgen: bad note data: %s\n", what.c_str());
  std::exit(1);
}

// Reads a note name at `i` and leaves `i` on the first character after it, where ParseChord finds
// the suffix. In "bbm7" the first b is the note and the second a flat, giving 10 with "m7" left
// over. An empty name fails the letter check.
int PitchClass(const std::string& s, std::size_t& i) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  char c = char(std::tolower(static_cast<unsigned char>(s[i])));
  if (c < 'a' || c > 'g') Fail("note name " + s);
  int pc = base[c - 'a'];
  ++i;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
    pc += s[i] == '#' ? 1 : -1;
    ++i;
  }
  // Adding 12 first keeps the result from going negative: "cb" is -1 before this and 11 after.
  return (pc + 12) % 12;
}

// Empty pieces are kept, so a chord text ending in '|' yields one more, empty bar, which ParseBar
// rejects.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  // A bar line is a word of its own even where it touches a note.
  std::string spaced;
  for (char c : s) {
    if (c == '|')
      spaced += " | ";
    else
      spaced += c;
  }
  std::istringstream in(spaced);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The compact pattern as 16 single-character steps (spaces and bar lines ignored).
std::string Steps16(const char* pattern) {
  std::string out;
  for (const char* p = pattern; *p; ++p)
    if (*p != ' ' && *p != '|') out += *p;
  // WalkSteps and AddDrumBar index steps 0 to 15 without checking, so the length has to be settled
  // here.
  if (out.size() != 16) Fail(std::string("pattern needs 16 steps: ") + pattern);
  return out;
}

int Place(int pc, int low) {  // the pitch of class pc in [low, low + 12)
  // The remainder of a negative number is negative in C++, hence the second + 12 and % 12. For pc
  // 0 and low 43 it goes from -7 to 5, giving 48.
  int k = low + ((pc - low) % 12 + 12) % 12;
  return k;
}

struct Span {
  int start, length;
  Chord chord;
};

struct ChordQuality {
  const char* suffix;
  std::vector<int> intervals;
};
// Intervals are semitones above the root. Their order matters: BassKey takes the second entry for
// step '3' and the fourth for step '7'.
const ChordQuality chordQualities[] = {
    {"", {0, 4, 7}},       {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},
    {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}},  {"sus4", {0, 5, 7}},
    {"sus2", {0, 2, 7}},   {"dim", {0, 3, 6}},       {"aug", {0, 4, 8}},
    {"5", {0, 7}},         {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}},
    {"m6", {0, 3, 7, 9}},  {"7sus4", {0, 5, 7, 10}},
};

}  // namespace

int Key(const std::string& name) {
  // The letter's octave decides: "cb4" is B3 in pitch, written among octave 4's letters.
  static const int letter[7] = {9, 11, 0, 2, 4, 5, 7};
  char c = char(std::tolower(static_cast<unsigned char>(name.empty() ? ' ' : name[0])));
  if (c < 'a' || c > 'g') Fail("note name " + name);
  std::size_t i = 1;
  int shift = 0;
  for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
    shift += name[i] == '#' ? 1 : -1;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    Fail("note without octave: " + name);
  // The shift is added after the octave and never wrapped: "c4" is 12 * 5 = 60 and "cb4" is 59,
  // not 71.
  return 12 * (std::atoi(name.c_str() + i) + 1) + letter[c - 'a'] + shift;
}

Chord ParseChord(const std::string& symbol) {
  Chord c;
  std::string s = symbol;
  std::string slash;
  // The slash part is cut off first so that it can't disturb the suffix match. "f#m7/c#" gives
  // root 6, the intervals of "m7" and bass 1.
  if (auto p = s.find('/'); p != std::string::npos) {
    slash = s.substr(p + 1);
    s = s.substr(0, p);
  }
  std::size_t i = 0;
  c.root = PitchClass(s, i);
  const std::string q = s.substr(i);
  // The whole suffix must match an entry; an empty suffix is the major triad.
  const auto quality = std::find_if(std::begin(chordQualities), std::end(chordQualities),
                                    [&](const ChordQuality& k) { return q == k.suffix; });
  if (quality == std::end(chordQualities)) Fail("chord " + symbol);
  c.intervals = quality->intervals;
  if (!slash.empty()) {
    std::size_t j = 0;
    c.bass = PitchClass(slash, j);
  }
  return c;
}

// Counts notes, holds and rests alike, just as AddLine advances, so Arrange can check a line's
// length before placing it.
int LineSteps(const std::string& line) {
  int n = 0;
  for (const auto& w : Words(line))
    if (w != "|") ++n;
  return n;
}

void AddLine(Track& t, int startTick, int stepTicks, const std::string& line, int velocity,
             int transpose, float legato) {
  int step = 0;
  // Points into t.notes, where a push_back may move the elements. A note is therefore closed
  // before the next is added, and the pointer is taken afresh afterwards.
  Note* open = nullptr;
  int openSteps = 0;
  auto close = [&] {
    // Three steps of 120 ticks at a legato of 0.5 sound for 180 ticks. The minimum of 1 keeps a
    // very short note from getting length zero.
    if (open) open->length = std::max(1, int(float(openSteps * stepTicks) * legato));
    open = nullptr;
  };
  for (const auto& w : Words(line)) {
    if (w == "|") continue;
    if (w == "-") {
      // After a rest or at the start of a line there is nothing to hold, but the step still
      // passes.
      if (open) ++openSteps;
    } else if (w == ".") {
      close();
    } else {
      close();
      bool accent = w[0] == '^';
      int key = Key(accent ? w.substr(1) : w) + transpose;
      // The length stays 0 until close() fills it in. A leading '^' makes the note 14 louder.
      t.notes.push_back({startTick + step * stepTicks, 0, key, velocity + (accent ? 14 : 0)});
      open = &t.notes.back();
      openSteps = 1;
    }
    ++step;
  }
  // Without this the last note of the line would keep length 0.
  close();
}

namespace {

Track MakeTrack(const Voice& v, int channel) {
  Track t;
  t.name = v.name;
  t.channel = channel;
  t.program = v.program;
  t.volume = v.volume;
  t.pan = v.pan;
  t.reverb = v.reverb;
  t.chorus = v.chorus;
  return t;
}

using DrumSteps = std::vector<std::pair<int, std::string>>;  // key, 16 steps

// What a tune is arranged into, and its patterns expanded to 16 steps a bar.
struct Arrangement {
  // A reference, so the tune must outlive the arrangement.
  const Tune& tune;
  Track lead, counter, pad, arp, bass, drums;
  std::vector<std::string> bassSteps, arpSteps;
  std::vector<DrumSteps> drumSteps;

  explicit Arrangement(const Tune& t)
      : tune(t),
        lead(MakeTrack(t.lead, 0)),
        counter(MakeTrack(t.counter, 1)),
        pad(MakeTrack(t.pad, 2)),
        arp(MakeTrack(t.arp, 3)),
        bass(MakeTrack(t.bass, 4)),
        drums(MakeTrack(t.drums, DrumChannel)) {
    // All patterns are expanded here, so one of the wrong length stops the program even if no
    // section uses it.
    for (auto* p : t.bassPatterns) bassSteps.push_back(Steps16(p));
    for (auto* p : t.arpPatterns) arpSteps.push_back(Steps16(p));
    for (const auto& d : t.drumPatterns) {
      DrumSteps lanes;
      for (const auto& lane : d) lanes.push_back({lane.key, Steps16(lane.steps)});
      drumSteps.push_back(lanes);
    }
  }
};

// One bar's chords, each an equal share of the bar.
struct BarChords {
  int start;
  std::vector<Span> spans;

  // Ticks beyond the last span, left over when the bar doesn't divide evenly among its chords,
  // belong to the last chord. `spans` must not be empty; ParseBar sees to that.
  const Chord& ChordAt(int tick) const {
    for (const auto& s : spans)
      if (tick < s.start + s.length) return s.chord;
    return spans.back().chord;
  }
};

BarChords ParseBar(const std::string& symbols, int barStart, const char* sectionChords) {
  std::vector<std::string> names = Words(symbols);
  if (names.empty()) Fail(std::string("empty bar in ") + sectionChords);
  BarChords bar{barStart, {}};
  int each = Bar / int(names.size());
  for (std::size_t k = 0; k < names.size(); ++k)
    bar.spans.push_back({barStart + int(k) * each, each, ParseChord(names[k])});
  return bar;
}

void AddPadBar(Arrangement& a, const BarChords& bar) {
  for (const auto& s : bar.spans)
    for (int iv : s.chord.intervals) {
      // Folds every chord tone into the one octave starting at padCentre - 6, so the pad stays in
      // its register as chords change. With padCentre 60, A minor becomes 57, 60 and 64.
      int key = Place((s.chord.root + iv) % 12, a.tune.padCentre - 6);
      // Ending 8 ticks early leaves a gap before the next chord, which may repeat the same key.
      a.pad.notes.push_back({s.start, s.length - 8, key, a.tune.padVelocity});
    }
}

// Walks a 16-step pattern: "-" holds the open note, "." rests, any other
// step starts a note made by `start` from the step's character.
template <typename StartNote>
void WalkSteps(const std::string& steps, const BarChords& bar, Track& track, StartNote start) {
  // Starts empty for each bar, so a hold can't cross a bar line: a pattern beginning with "-" is
  // silent until its first note. As in AddLine, the pointer is dropped before the next push_back.
  Note* open = nullptr;
  for (int st = 0; st < 16; ++st) {
    int tick = bar.start + st * Step16;
    char c = steps[std::size_t(st)];
    if (c == '-') {
      // A held note keeps the key chosen at its start, even when the chord changes under it.
      if (open) open->length += Step16;
      continue;
    }
    open = nullptr;
    if (c == '.') continue;
    track.notes.push_back(start(tick, st, c, bar.ChordAt(tick)));
    open = &track.notes.back();
  }
}

void AddArpBar(Arrangement& a, const BarChords& bar, int pattern) {
  const Tune& tune = a.tune;
  WalkSteps(a.arpSteps[std::size_t(pattern)], bar, a.arp,
            [&](int tick, int st, char c, const Chord& ch) -> Note {
              std::vector<int> rising;
              int lowest = Place(ch.root, tune.arpBase - 5);
              for (int oct = 0; oct < 3; ++oct)
                for (int iv : ch.intervals)
                  rising.push_back(lowest + iv % 12 + 12 * oct + (iv >= 12 ? 12 : 0));
              // A ninth reaches past the next octave's root, so the tones are not yet in order.
              // From 60, "add9" yields 60, 64, 67, 74, 72 and so on; sorting puts 72 before 74,
              // and each pattern digit then counts upwards.
              std::sort(rising.begin(), rising.end());
              int idx = c - '0';
              int vel = tune.arpVelocity + (st % 4 == 0 ? 8 : 0);
              // Digits past the top play the highest tone: a triad has tones 0 to 8 over three
              // octaves, so '9' sounds like '8'.
              return {tick, Step16 - 10,
                      rising[std::size_t(std::clamp(idx, 0, int(rising.size()) - 1))], vel};
            });
}

// The bass step's key: 1 root (or slash bass), 3 third, 5 fifth, 7 seventh,
// 8 octave, 4 the fifth below.
int BassKey(char c, const Chord& ch, int bassBase) {
  int root = Place(ch.root, bassBase);
  switch (c) {
    // A slash bass replaces only step '1'; the other steps still count from the chord's root.
    case '1': return ch.bass >= 0 ? Place(ch.bass, bassBase) : root;
    case '3': return root + ch.intervals[1 % ch.intervals.size()];
    case '5':
      // Uses the perfect fifth if the chord has one, otherwise the last interval: 6 for "dim", 8
      // for "aug".
      return root + (std::find(ch.intervals.begin(), ch.intervals.end(), 7) != ch.intervals.end()
                         ? 7
                         : ch.intervals.back() % 12);
    // Chords of three tones or fewer get a minor seventh, 10 semitones. Otherwise the fourth entry
    // is used whatever it is, so "m6" gives 9 and "add9" gives 2.
    case '7': return root + (ch.intervals.size() > 3 ? ch.intervals[3] % 12 : 10);
    case '8': return root + 12;
    case '4': return root - 5;
  }
  Fail(std::string("bass step ") + c);
}

void AddBassBar(Arrangement& a, const BarChords& bar, int pattern) {
  const Tune& tune = a.tune;
  WalkSteps(a.bassSteps[std::size_t(pattern)], bar, a.bass,
            [&](int tick, int st, char c, const Chord& ch) -> Note {
              // The first step of each beat is played 6 louder.
              int vel = tune.bassVelocity + (st % 4 == 0 ? 6 : 0);
              return {tick, Step16 - 12, BassKey(c, ch, tune.bassBase), vel};
            });
}

void AddDrumBar(Arrangement& a, int barStart, int pattern) {
  for (const auto& [key, steps] : a.drumSteps[std::size_t(pattern)])
    for (int st = 0; st < 16; ++st) {
      char c = steps[std::size_t(st)];
      // Capital X is an accent, x a normal hit and o a soft one. Any other character is silent,
      // "-" included, as drum hits are not held.
      int vel = c == 'X' ? 120 : c == 'x' ? 94 : c == 'o' ? 58 : 0;
      if (vel) a.drums.notes.push_back({barStart + st * Step16, Step16, key, vel});
    }
}

// One play of a section from tick `at`; `last` when it is the section's last repeat.
void AddSectionPlay(Arrangement& a, const Section& sec, const std::vector<std::string>& bars,
                    int at, bool last) {
  const Tune& tune = a.tune;
  // A null or empty line leaves the part silent for this section.
  if (sec.lead && *sec.lead)
    AddLine(a.lead, at, tune.leadStep, sec.lead, tune.leadVelocity, sec.leadTranspose);
  if (sec.counter && *sec.counter)
    AddLine(a.counter, at, tune.leadStep, sec.counter, tune.counterVelocity, sec.leadTranspose);
  // Sounds at the start of every repeat, not just the first.
  if (sec.crash) a.drums.notes.push_back({at, TicksPerBeat, 49, 104});
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const BarChords bar = ParseBar(bars[b], at + int(b) * Bar, sec.chords);
    if (sec.pad) AddPadBar(a, bar);
    if (sec.arp >= 0) AddArpBar(a, bar, sec.arp);
    if (sec.bass >= 0) AddBassBar(a, bar, sec.bass);
    int drums = sec.drums;
    // The fill replaces the drum pattern only in the last bar of the last repeat. It plays there
    // even if the section otherwise has no drums.
    if (sec.fill >= 0 && b + 1 == bars.size() && last) drums = sec.fill;
    if (drums >= 0) AddDrumBar(a, bar.start, drums);
  }
}

}  // namespace

Song Arrange(const Tune& tune) {
  Song song;
  song.title = tune.title;
  song.bpm = tune.bpm;
  song.keySharps = tune.keySharps;
  song.minor = tune.minor;
  Arrangement a(tune);
  int at = 0;
  for (const auto& sec : tune.sections) {
    std::vector<std::string> bars = Split(sec.chords, '|');
    // A line must fill its section exactly, or the parts drift apart.
    for (const char* line : {sec.lead, sec.counter})
      if (line && *line && LineSteps(line) * tune.leadStep != int(bars.size()) * Bar)
        Fail(std::string("line does not fill its section: ") + line);
    for (int rep = 0; rep < sec.repeat; ++rep) {
      AddSectionPlay(a, sec, bars, at, rep + 1 == sec.repeat);
      // Moves on by the full bars whatever was played, so a section with silent parts still takes
      // its time.
      at += int(bars.size()) * Bar;
    }
  }
  song.lengthTicks = at;
  // Parts without notes are left out, so a track's place in the song can vary while its channel
  // stays fixed. The tracks are moved out, so `a` must not be used after this.
  for (Track* t : {&a.lead, &a.counter, &a.pad, &a.arp, &a.bass, &a.drums})
    if (!t->notes.empty()) song.tracks.push_back(std::move(*t));
  return song;
}

}  // namespace music
