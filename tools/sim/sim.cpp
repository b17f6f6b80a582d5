#include "sim.h"

// Placeholder until the sim lands.
int RunSim(int, char**) { return 0; }
