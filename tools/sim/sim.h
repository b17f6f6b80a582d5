// sorvanne-sim: drives the real frame loop headless (a test tool).
//
// The pieces are split so tests can call them directly: option parsing
// (sim_options.cpp), the key script (sim_keys.cpp), the state dump
// (sim_dump.cpp), the call output (sim_calls.cpp) and the run that wires
// them into the headless platform (sim.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/platform_control.h"

namespace sim {

using Json = nlohmann::ordered_json;

// Exit status for bad usage (unknown option, bad number, bad key script) and
// for a screenshot that could not be written.
constexpr int UsageExit = 2;

// The passes after which the state is dumped: single passes, ranges,
// every K-th pass, or all of them.
struct DumpList {
  bool all = false;
  std::vector<int> every;                   // K: passes K, 2K, 3K, ...
  std::vector<std::pair<int, int>> ranges;  // inclusive; a single pass is P:P

  bool Empty() const { return !all && every.empty() && ranges.empty(); }
  bool Contains(int pass) const;
};

// "5,100", "400:460", "every:K", "all", joined by commas. Passes count from 1.
bool ParseDumpList(const std::string& text, DumpList& out, std::string& error);

// One line of a key script: the keys held in passes first..last.
struct KeyRange {
  int first;
  int last;
  std::vector<std::uint8_t> codes;  // DirectInput key codes
};
using KeyScript = std::vector<KeyRange>;

// Lines "FIRST LAST KEY[+KEY...]"; '#' starts a comment. `name` is used in
// the error ("name:LINE: ...").
bool ParseKeyScript(const std::string& text, const std::string& name, KeyScript& out,
                    std::string& error);
// Reads and parses the key script in `file`: a regular file of at most
// MaxKeyScriptBytes, so a folder or a device is refused rather than read.
constexpr std::size_t MaxKeyScriptBytes = 1 << 20;
bool ReadKeyScript(const std::string& file, KeyScript& out, std::string& error);
// The DirectInput code of a key name (Escape Enter Z X Up Down Left Right), or -1.
int KeyCode(const std::string& name);
// Fills the 256-byte snapshot of `pass` from the script.
void FillKeys(const KeyScript& script, int pass, std::uint8_t* keys);

struct Options {
  std::string dataDir;  // absolute once parsed
  int frames = 0;
  std::string keysFile;  // absolute once parsed; "" for none
  KeyScript keys;        // read from keysFile while parsing
  std::uint32_t seed = 1;
  DumpList dump;
  bool logCalls = false;
  int callsFirst = 0;
  int callsLast = 0;
  std::vector<std::pair<int, std::string>> screenshots;  // absolute paths
  int keepLives = -1;                                    // -1: off
  bool noBullets = false;
  bool noEnemies = false;
  bool help = false;
};

// Parses the command line (without the program name). Relative paths are
// made absolute against the current directory and the key script is read,
// so both must happen before the run changes into the data folder.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* Usage();

// What a dump leaves out.
struct DumpShape {
  bool noBullets = false;
  bool noEnemies = false;
};

// The game state after `pass` as one JSON object.
Json DumpState(int pass, const DumpShape& shape);

// One logged platform call as {"pass", "op", args under their names..., "result"}.
Json CallToJson(const platform::CallRecord& call);

// Writes one JSON value as a line.
void WriteLine(std::ostream& out, const Json& value);

// The headless configuration for a run: keys, close, seed, screenshots,
// call logging and the afterPass hook that prints calls and dumps to `out`
// and applies --keep-lives. `out` must outlive the run.
platform::HeadlessConfig MakeConfig(const Options& options, std::ostream& out);
// Prints and clears the calls still in the log (those made after the last
// afterPass), limited to the --calls range.
void FlushCalls(const Options& options, std::ostream& out);

}  // namespace sim

int RunSim(int argc, char** argv);
