#include "bullets/patterns.h"

// Placeholder until this subsystem lands.
void FirePattern11(int, int) {}
void FirePattern12(int, int) {}
