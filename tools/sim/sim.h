// sorvanne-sim: drives the real frame loop headless (a test tool).
#pragma once

int RunSim(int argc, char** argv);
