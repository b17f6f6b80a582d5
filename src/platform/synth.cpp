// FluidSynth driven by a sequencer of our own over the checked tune: the
// synthesizer's player counts ticks in 32 bits, re-reads the file at every
// loop and writes a line per odd event, so only the synthesizer itself is used.
#include "platform/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/decoders.h"
#include "platform/line_budget.h"
#include "platform/platform_internal.h"

namespace platform::detail {
namespace {

// SDL_mixer played FluidSynth at a gain of 1.2 (its full music volume), and
// the stage tunes clipped by themselves; lowered with the effects, they keep
// their balance and the mix stays below full scale.
constexpr float MixerGain = 1.2f;

// ---- The log -----------------------------------------------------------------

constexpr int LinesPerSecond = 5;
// By level, FLUID_PANIC to FLUID_INFO.
constexpr const char* LevelNames[] = {"synthesizer panic", "synthesizer error",
                                      "synthesizer warning", "synthesizer"};

// Trivially destructible, so a worker still logging while the program exits
// finds them whole.
std::mutex logLock;
LineBudget budget(LinesPerSecond);
std::atomic<long> linesWritten{0};

std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Under logLock.
void TellLeftOut(long leftOut) {
  if (leftOut <= 0) return;
  char line[64];
  std::snprintf(line, sizeof line, "%ld more %s left out", leftOut,
                leftOut == 1 ? "line" : "lines");
  Report("synthesizer", nullptr, line);
  ++linesWritten;
}

void LogLine(int level, const char* message, void*) {
  // Debug lines stay unwritten, as FluidSynth's own log leaves them outside
  // its debug builds.
  if (level == FLUID_DBG) return;
  std::lock_guard<std::mutex> lock(logLock);
  const LineBudget::Take take = budget.Line(NowMs());
  TellLeftOut(take.leftOut);
  if (!take.write) return;
  const int at = level >= FLUID_PANIC && level <= FLUID_INFO ? level : FLUID_INFO;
  Report(LevelNames[at], nullptr, message ? message : "");
  ++linesWritten;
}

// The SoundFonts SDL_mixer would have loaded: SDL_SOUNDFONTS, else the game's.
int LoadSoundFonts(fluid_synth_t* synth) {
  const char* listed = std::getenv("SDL_SOUNDFONTS");
  if (!listed || !*listed) return fluid_synth_sfload(synth, GameSoundFont, 1) >= 0 ? 1 : 0;
  int loaded = 0;
  std::string paths(listed);
  for (std::size_t at = 0; at <= paths.size();) {
    std::size_t end = paths.find_first_of(":;", at);
    if (end == std::string::npos) end = paths.size();
    const std::string path = paths.substr(at, end - at);
    if (!path.empty() && fluid_synth_sfload(synth, path.c_str(), 1) >= 0) ++loaded;
    at = end + 1;
  }
  return loaded;
}

}  // namespace

void RouteSynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
      fluid_set_log_function(level, LogLine, nullptr);
  });
}

long SynthLogLinesWritten() { return linesWritten.load(); }

void FlushSynthLog(bool atOnce) {
  std::lock_guard<std::mutex> lock(logLock);
  TellLeftOut(atOnce ? budget.Flush() : budget.Flush(NowMs()));
}

// ---- The synthesizer and its sequencer ----------------------------------------

TuneSynth::~TuneSynth() {
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
}

const char* TuneSynth::Open(int rate) {
  RouteSynthLog();
  rate_ = rate;
  settings_ = new_fluid_settings();
  if (!settings_) return "cannot make the synthesizer";
  fluid_settings_setnum(settings_, "synth.sample-rate", rate);
  synth_ = new_fluid_synth(settings_);
  if (!synth_) return "cannot make the synthesizer";
  if (LoadSoundFonts(synth_) == 0) {
    delete_fluid_synth(synth_);  // nothing to play with
    synth_ = nullptr;
    return "cannot load the SoundFont";
  }
  fluid_synth_set_gain(synth_, MixerGain * static_cast<float>(MixHeadroom));
  return nullptr;
}

void TuneSynth::Start(const std::uint8_t* bytes, std::size_t size) {
  Stop();
  if (!synth_) return;
  // A tune is checked before it gets here; checked again, a wrong one is
  // silence rather than a loop that lasts no time.
  std::string error;
  if (!CheckMidi(bytes, size, error)) return;
  fluid_synth_system_reset(synth_);
  bytes_ = bytes;
  size_ = size;
  position_ = 0;
  Rewind();
}

void TuneSynth::Stop() {
  if (synth_ && bytes_) fluid_synth_all_sounds_off(synth_, -1);
  bytes_ = nullptr;
  size_ = 0;
  hasNext_ = false;
}

void TuneSynth::Rewind() {
  const char* why = walk_.Open(bytes_, size_);
  tempoTick_ = 0;
  tempoSample_ = 0;
  framesPerTick_ = DefaultTempo / 1e6 * rate_ / walk_.TicksPerBeat();
  hasNext_ = !why && walk_.Next(next_, why);
  if (!hasNext_) Stop();
}

double TuneSynth::SampleOf(std::uint64_t tick) const {
  return tempoSample_ + static_cast<double>(tick - tempoTick_) * framesPerTick_;
}

void TuneSynth::Send(const MidiEvent& e) {
  const int channel = e.status & 0x0F, a = e.data[0], b = e.data[1];
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth_, channel, a); return;
    case 0x90: fluid_synth_noteon(synth_, channel, a, b); return;  // velocity 0 is a note-off
    case 0xA0: fluid_synth_key_pressure(synth_, channel, a, b); return;
    case 0xB0: fluid_synth_cc(synth_, channel, a, b); return;
    case 0xC0: fluid_synth_program_change(synth_, channel, a); return;
    case 0xD0: fluid_synth_channel_pressure(synth_, channel, a); return;
    case 0xE0: fluid_synth_pitch_bend(synth_, channel, a | b << 7); return;
    default: break;
  }
  if (e.status == 0xF0) {
    std::uint32_t length = e.length;
    if (length > 0 && e.payload[length - 1] == 0xF7) --length;  // the end byte is not sent
    if (length > 0)
      fluid_synth_sysex(synth_, reinterpret_cast<const char*>(e.payload), static_cast<int>(length),
                        nullptr, nullptr, nullptr, 0);
  } else if (e.status == 0xFF && e.type == MetaTempo) {
    tempoSample_ = SampleOf(e.tick);
    tempoTick_ = e.tick;
    framesPerTick_ = TempoOf(e) / 1e6 * rate_ / walk_.TicksPerBeat();
  }
}

void TuneSynth::Render(std::int16_t* out, int frames) {
  if (!synth_) {
    std::memset(out, 0, sizeof(std::int16_t) * 2 * static_cast<std::size_t>(frames));
    return;
  }
  int done = 0;
  while (done < frames) {
    int chunk = frames - done;
    while (bytes_ && hasNext_) {
      const double at = SampleOf(next_.tick);
      if (at > position_) {
        chunk = static_cast<int>(std::min<double>(chunk, std::max(1.0, at - position_)));
        break;
      }
      MidiEvent event = next_;
      const char* why = nullptr;
      hasNext_ = walk_.Next(next_, why);
      Send(event);
      // The last event is the last track's end: the tune starts again there,
      // every note let go.
      if (!hasNext_ && !why) {
        fluid_synth_all_notes_off(synth_, -1);
        position_ -= at;
        Rewind();
      }
    }
    std::int16_t* at = out + 2 * done;
    fluid_synth_write_s16(synth_, chunk, at, 0, 2, at, 1, 2);
    done += chunk;
    position_ += chunk;
  }
}

}  // namespace platform::detail
