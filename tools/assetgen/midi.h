// A song as note data, and its Standard MIDI File writer (format 1, General MIDI).
#pragma once

#include <string>
#include <vector>

namespace music {

inline constexpr int TicksPerBeat = 480;
inline constexpr int DrumChannel = 9;  // channel 10 as players count

struct Note {
  int tick, length, key, velocity;
};

struct Track {
  std::string name;
  int channel = 0;
  int program = 0;  // General MIDI program, 0-based
  int volume = 100, pan = 64, reverb = 40, chorus = 0;
  std::vector<Note> notes;
};

struct Song {
  std::string title;
  int bpm = 120;
  int beatsPerBar = 4;
  int keySharps = 0;  // key signature: sharps (+) or flats (-)
  bool minor = false;
  int lengthTicks = 0;  // the loop: every track ends here
  std::vector<Track> tracks;
};

// Notes that run past the song's end are cut at it, so the loop stays clean.
bool WriteMidi(const std::string& path, const Song& song);

}  // namespace music
