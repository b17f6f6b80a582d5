#include "sim.h"

int main(int argc, char** argv) { return RunSim(argc, argv); }
