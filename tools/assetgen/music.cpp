// The music files: which tune each one holds.
#include <iterator>

#include "output.h"
#include "parallel.h"
#include "tunes.h"

namespace {

// Holds the tune as a function, so nothing is composed until a worker in MakeMusic calls it.
struct MusicFile {
  const char* file;
  music::Tune (*tune)();
};

const MusicFile musicFiles[] = {
    {"corona.mid", StageOneTune}, {"fortress.mid", StageTwoTune}, {"urfyla.mid", StageThreeTune},
    {"ecloud_s.mid", BossTune},   {"orange_n.mid", VictoryTune},  {"sotetsu.mid", GameOverTune},
};

}  // namespace

// Each tune is composed, arranged and written within one parallel step.
void MakeMusic(Output& out) {
  ParallelFor(int(std::size(musicFiles)),
              [&](int i) { out.Midi(musicFiles[i].file, music::Arrange(musicFiles[i].tune())); });
}
