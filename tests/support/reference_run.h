// Reference runs: whole games through the sim's frame loop with a stored key
// script, held against a stored reference of what they did.
//
// A run is tests/reference/NAME.keys: a key script whose line "# sim: ..."
// gives the sim options (--frames, --seed, --keep-lives). Its reference,
// NAME.ref, is text:
//   - facts, one a line, with their pass and their values: scene and stage,
//     lives and bombs, pause, the ship's death, the warning and the boss's
//     fall, every spawn, kill and leaving enemy, every fire request with the
//     life of its group (age, peak bullet count, a digest of its bullets),
//     every sound and music call, and each change of the draw state; a fact
//     that recurs at a steady pace is one line "FIRST-LAST/EVERY";
//   - "d FIRST-LAST" lines, one for each 64 passes: a 32-bit digest of each
//     channel (game state, ship and shots, enemies and groups, bullets,
//     platform calls, and three kinds of call) over the span, then a 12-bit
//     digest of each pass over all of them.
// The digests cover everything the sim's --dump prints (the same field list,
// sim_fields.h) and every logged platform call with its arguments and result.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sim.h"

namespace reference {

// The folder of the runs and their references in the source tree.
std::string Folder();

struct RunSpec {
  std::string name;                  // NAME of NAME.keys
  std::string keysFile;              // absolute
  std::vector<std::string> simArgs;  // the "# sim:" options, then --keys FILE
};

// Every NAME.keys of the folder, by name.
std::vector<RunSpec> ListRuns(const std::string& folder);

// What a run reached, from its own passes.
struct Coverage {
  std::set<int> stagesPlayed;
  std::set<int> midBossesMet;        // by stage: its mid-boss spawned
  std::set<int> bossesMet;           // by stage: its boss spawned
  std::set<int> midBossesDestroyed;  // by stage
  std::set<int> bossesDefeated;      // by stage
  std::set<int> warnings;            // by stage: the warning started
  bool bombWentOff = false;
  bool shipDied = false;
  bool newGameAfterGameOver = false;
  bool pauseMenuResumed = false;
  bool allClear = false;
  std::set<int> patternsFired;  // a group of the pattern had a bullet
  // (stage, frame, type, movePattern, x, y) of every spawn. Not its hit points:
  // a shot may wound it in the pass it comes on.
  std::set<std::tuple<int, int, int, int, double, double>> spawns;
  std::set<std::pair<int, int>> warningFrames;  // (stage, frame)

  void Add(const Coverage& other);
};

// One span of passes as stored: the channel digests and each pass's digest.
struct Span {
  int first = 0, last = 0;
  std::vector<std::uint32_t> channels;
  std::vector<std::uint16_t> passes;
};

// A fact, or one that recurs every `step` passes from `first` to `last`.
struct Fact {
  int first = 0, last = 0, step = 1;
  std::string text;
  int line = 0;  // in the stored file, for messages
};

struct Reference {
  std::string name;
  int passes = 0;
  std::vector<Fact> facts;
  std::vector<Span> spans;
};

struct Recording {
  Reference reference;
  Coverage coverage;
  std::string error;  // a run that could not start: bad options, no data folder
};

// Replays a run through the sim's options and the game's WinMain, in this
// process, from the program's start state.
Recording Record(const RunSpec& run);

// What `sorvanne-sim` prints for the run's options and `more`, from the same
// kind of replay as Record (for messages, and to show that the two agree).
std::string SimOutput(const RunSpec& run, const std::vector<std::string>& more, std::string& error);

std::string ToText(const Reference& ref);
// False with `error` set when the text is not a reference.
bool Parse(const std::string& text, Reference& out, std::string& error);

// "" when `now` matches `stored`; otherwise where they part: the first
// pass, the channels, the first fact that differs (stored and now) and what
// the run holds now at that pass.
std::string Compare(const RunSpec& run, const Reference& stored, const Reference& now);

}  // namespace reference
