// The game's synthesizer: FluidSynth with the SoundFont loaded once, and a
// sequencer of its own over a checked tune's events. It renders whatever it
// is asked to as fast as it goes and knows nothing of audio devices: the
// music player runs it on a thread of its own, the fuzz target directly.
// Only src/platform and the fuzz targets include this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/midi_walk.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace platform::detail {

// The SoundFont the game plays with, unless SDL_SOUNDFONTS names others.
constexpr const char* GameSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// FluidSynth's log, every level, through the game's error lines, within a
// budget of lines a second (see line_budget.h). Installed once; thread-safe.
void RouteSynthLog();
// Lines the synthesizer's log has written, the line of those left out included.
long SynthLogLinesWritten();
// Writes the line telling how many were left out, if any are untold: when
// the budget has room for it, or at once (at the end).
void FlushSynthLog(bool atOnce);

class TuneSynth {
 public:
  TuneSynth() = default;
  TuneSynth(const TuneSynth&) = delete;
  TuneSynth& operator=(const TuneSynth&) = delete;
  ~TuneSynth();

  // Makes the synthesizer at `rate` frames a second and loads the SoundFonts:
  // null, or why there is no music. Slow (the SoundFont is read whole).
  const char* Open(int rate);
  // Plays a tune the check has passed from its start, looping at its end; the
  // bytes must outlive the play. The synthesizer is reset first.
  void Start(const std::uint8_t* bytes, std::size_t size);
  // Silence from now on: every sound off.
  void Stop();
  bool Playing() const { return bytes_ != nullptr; }
  // The next `frames` stereo frames, interleaved, at the music's loudness.
  void Render(std::int16_t* out, int frames);

 private:
  void Rewind();
  bool Due(double sample) const { return sample < position_ + 1; }
  double SampleOf(std::uint64_t tick) const;
  void Send(const MidiEvent& event);

  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  double rate_ = 44100;

  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  MidiWalk walk_;
  MidiEvent next_;
  bool hasNext_ = false;
  double position_ = 0;     // frames rendered since this pass of the tune began
  double tempoSample_ = 0;  // where the last tempo change falls in this pass
  std::uint64_t tempoTick_ = 0;
  double framesPerTick_ = 0;
};

}  // namespace platform::detail
