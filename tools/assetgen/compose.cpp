#include "compose.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace music {

namespace {

constexpr int Bar = 4 * TicksPerBeat;
constexpr int Step16 = TicksPerBeat / 4;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "assetgen: bad note data: %s\n", what.c_str());
  std::exit(1);
}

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
  return (pc + 12) % 12;
}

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
  if (out.size() != 16) Fail(std::string("pattern needs 16 steps: ") + pattern);
  return out;
}

int Place(int pc, int low) {  // the pitch of class pc in [low, low + 12)
  int k = low + ((pc - low) % 12 + 12) % 12;
  return k;
}

struct Span {
  int start, length;
  Chord chord;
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
  return 12 * (std::atoi(name.c_str() + i) + 1) + letter[c - 'a'] + shift;
}

Chord ParseChord(const std::string& symbol) {
  Chord c;
  std::string s = symbol;
  std::string slash;
  if (auto p = s.find('/'); p != std::string::npos) {
    slash = s.substr(p + 1);
    s = s.substr(0, p);
  }
  std::size_t i = 0;
  c.root = PitchClass(s, i);
  std::string q = s.substr(i);
  if (q == "")
    c.intervals = {0, 4, 7};
  else if (q == "m")
    c.intervals = {0, 3, 7};
  else if (q == "7")
    c.intervals = {0, 4, 7, 10};
  else if (q == "m7")
    c.intervals = {0, 3, 7, 10};
  else if (q == "maj7")
    c.intervals = {0, 4, 7, 11};
  else if (q == "sus4")
    c.intervals = {0, 5, 7};
  else if (q == "sus2")
    c.intervals = {0, 2, 7};
  else if (q == "dim")
    c.intervals = {0, 3, 6};
  else if (q == "aug")
    c.intervals = {0, 4, 8};
  else if (q == "5")
    c.intervals = {0, 7};
  else if (q == "add9")
    c.intervals = {0, 4, 7, 14};
  else if (q == "madd9")
    c.intervals = {0, 3, 7, 14};
  else if (q == "m6")
    c.intervals = {0, 3, 7, 9};
  else if (q == "7sus4")
    c.intervals = {0, 5, 7, 10};
  else
    Fail("chord " + symbol);
  if (!slash.empty()) {
    std::size_t j = 0;
    c.bass = PitchClass(slash, j);
  }
  return c;
}

int LineSteps(const std::string& line) {
  int n = 0;
  for (const auto& w : Words(line))
    if (w != "|") ++n;
  return n;
}

void AddLine(Track& t, int startTick, int stepTicks, const std::string& line, int velocity,
             int transpose, float legato) {
  int step = 0;
  Note* open = nullptr;
  int openSteps = 0;
  auto close = [&] {
    if (open) open->length = std::max(1, int(float(openSteps * stepTicks) * legato));
    open = nullptr;
  };
  for (const auto& w : Words(line)) {
    if (w == "|") continue;
    if (w == "-") {
      if (open) ++openSteps;
    } else if (w == ".") {
      close();
    } else {
      close();
      bool accent = w[0] == '^';
      int key = Key(accent ? w.substr(1) : w) + transpose;
      t.notes.push_back({startTick + step * stepTicks, 0, key, velocity + (accent ? 14 : 0)});
      open = &t.notes.back();
      openSteps = 1;
    }
    ++step;
  }
  close();
}

Song Arrange(const Tune& tune) {
  Song song;
  song.title = tune.title;
  song.bpm = tune.bpm;
  song.keySharps = tune.keySharps;
  song.minor = tune.minor;
  auto makeTrack = [](const Voice& v, int channel) {
    Track t;
    t.name = v.name;
    t.channel = channel;
    t.program = v.program;
    t.volume = v.volume;
    t.pan = v.pan;
    t.reverb = v.reverb;
    t.chorus = v.chorus;
    return t;
  };
  Track lead = makeTrack(tune.lead, 0), counter = makeTrack(tune.counter, 1),
        pad = makeTrack(tune.pad, 2), arp = makeTrack(tune.arp, 3), bass = makeTrack(tune.bass, 4),
        drums = makeTrack(tune.drums, DrumChannel);

  std::vector<std::string> bassSteps, arpSteps;
  for (auto* p : tune.bassPatterns) bassSteps.push_back(Steps16(p));
  for (auto* p : tune.arpPatterns) arpSteps.push_back(Steps16(p));
  std::vector<std::vector<std::pair<int, std::string>>> drumSteps;
  for (const auto& d : tune.drumPatterns) {
    std::vector<std::pair<int, std::string>> lanes;
    for (const auto& lane : d) lanes.push_back({lane.key, Steps16(lane.steps)});
    drumSteps.push_back(lanes);
  }

  int at = 0;
  for (const auto& sec : tune.sections) {
    std::vector<std::string> bars = Split(sec.chords, '|');
    // A line must fill its section exactly, or the parts drift apart.
    for (const char* line : {sec.lead, sec.counter})
      if (line && *line && LineSteps(line) * tune.leadStep != int(bars.size()) * Bar)
        Fail(std::string("line does not fill its section: ") + line);
    for (int rep = 0; rep < sec.repeat; ++rep) {
      if (sec.lead && *sec.lead)
        AddLine(lead, at, tune.leadStep, sec.lead, tune.leadVelocity, sec.leadTranspose);
      if (sec.counter && *sec.counter)
        AddLine(counter, at, tune.leadStep, sec.counter, tune.counterVelocity, sec.leadTranspose);
      if (sec.crash) drums.notes.push_back({at, TicksPerBeat, 49, 104});
      for (std::size_t b = 0; b < bars.size(); ++b) {
        int barStart = at + int(b) * Bar;
        std::vector<std::string> names = Words(bars[b]);
        if (names.empty()) Fail(std::string("empty bar in ") + sec.chords);
        std::vector<Span> spans;
        int each = Bar / int(names.size());
        for (std::size_t k = 0; k < names.size(); ++k)
          spans.push_back({barStart + int(k) * each, each, ParseChord(names[k])});
        auto chordAt = [&](int tick) -> const Chord& {
          for (const auto& s : spans)
            if (tick < s.start + s.length) return s.chord;
          return spans.back().chord;
        };
        if (sec.pad)
          for (const auto& s : spans)
            for (int iv : s.chord.intervals) {
              int key = Place((s.chord.root + iv) % 12, tune.padCentre - 6);
              pad.notes.push_back({s.start, s.length - 8, key, tune.padVelocity});
            }
        if (sec.arp >= 0) {
          const std::string& p = arpSteps[std::size_t(sec.arp)];
          Note* open = nullptr;
          for (int st = 0; st < 16; ++st) {
            int tick = barStart + st * Step16;
            char c = p[std::size_t(st)];
            if (c == '-') {
              if (open) open->length += Step16;
              continue;
            }
            open = nullptr;
            if (c == '.') continue;
            const Chord& ch = chordAt(tick);
            std::vector<int> rising;
            int lowest = Place(ch.root, tune.arpBase - 5);
            for (int oct = 0; oct < 3; ++oct)
              for (int iv : ch.intervals)
                rising.push_back(lowest + iv % 12 + 12 * oct + (iv >= 12 ? 12 : 0));
            std::sort(rising.begin(), rising.end());
            int idx = c - '0';
            int vel = tune.arpVelocity + (st % 4 == 0 ? 8 : 0);
            arp.notes.push_back({tick, Step16 - 10,
                                 rising[std::size_t(std::clamp(idx, 0, int(rising.size()) - 1))],
                                 vel});
            open = &arp.notes.back();
          }
        }
        if (sec.bass >= 0) {
          const std::string& p = bassSteps[std::size_t(sec.bass)];
          Note* open = nullptr;
          for (int st = 0; st < 16; ++st) {
            int tick = barStart + st * Step16;
            char c = p[std::size_t(st)];
            if (c == '-') {
              if (open) open->length += Step16;
              continue;
            }
            open = nullptr;
            if (c == '.') continue;
            const Chord& ch = chordAt(tick);
            int root = Place(ch.root, tune.bassBase);
            int key = root;
            if (c == '1')
              key = ch.bass >= 0 ? Place(ch.bass, tune.bassBase) : root;
            else if (c == '3')
              key = root + ch.intervals[1 % ch.intervals.size()];
            else if (c == '5')
              key = root +
                    (std::find(ch.intervals.begin(), ch.intervals.end(), 7) != ch.intervals.end()
                         ? 7
                         : ch.intervals.back() % 12);
            else if (c == '7')
              key = root + (ch.intervals.size() > 3 ? ch.intervals[3] % 12 : 10);
            else if (c == '8')
              key = root + 12;
            else if (c == '4')
              key = root - 5;  // the fifth below
            else
              Fail(std::string("bass step ") + c);
            int vel = tune.bassVelocity + (st % 4 == 0 ? 6 : 0);
            bass.notes.push_back({tick, Step16 - 12, key, vel});
            open = &bass.notes.back();
          }
        }
        int di = sec.drums;
        if (sec.fill >= 0 && b + 1 == bars.size() && rep + 1 == sec.repeat) di = sec.fill;
        if (di >= 0)
          for (const auto& [key, steps] : drumSteps[std::size_t(di)])
            for (int st = 0; st < 16; ++st) {
              char c = steps[std::size_t(st)];
              int vel = c == 'X' ? 120 : c == 'x' ? 94 : c == 'o' ? 58 : 0;
              if (vel) drums.notes.push_back({barStart + st * Step16, Step16, key, vel});
            }
      }
      at += int(bars.size()) * Bar;
    }
  }
  song.lengthTicks = at;
  for (Track* t : {&lead, &counter, &pad, &arp, &bass, &drums})
    if (!t->notes.empty()) song.tracks.push_back(std::move(*t));
  return song;
}

}  // namespace music
