#include <cstdio>
#include <new>

#include "shell/shell.h"

// The platform turns a lack of memory in a file's load into that file's
// failure and one in its own start into a failed start; memory that runs out
// anywhere else ends the program with one line rather than an abort.
int main() {
  try {
    return WinMain();
  } catch (const std::bad_alloc&) {
    std::fputs("sorvanne: out of memory\n", stderr);
    return -1;
  }
}
