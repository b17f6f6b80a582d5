#include <cstdio>
#include <new>

#include "sim.h"

// As the program's own main: memory that runs out outside what the platform
// handles ends the run with one line and -1, never an abort.
int main(int argc, char** argv) {
  try {
    return RunSim(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("sorvanne: out of memory\n", stderr);
    return -1;
  }
}
