#include "bullets/patterns.h"

// Placeholder until this subsystem lands.
void FirePattern13(int, int) {}
void FirePattern14(int, int) {}
