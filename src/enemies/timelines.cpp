#include "enemies/stage.h"

// Placeholder until this subsystem lands.
void RunStageScript1(int) {}
void RunStageScript2(int) {}
void RunStageScript3(int) {}
