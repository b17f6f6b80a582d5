// The six tunes, each composed in its own file as note data.
#pragma once

#include "compose.h"

music::Tune StageOneTune();    // corona.mid
music::Tune StageTwoTune();    // fortress.mid
music::Tune StageThreeTune();  // urfyla.mid
music::Tune BossTune();        // ecloud_s.mid
music::Tune VictoryTune();     // orange_n.mid
music::Tune GameOverTune();    // sotetsu.mid
