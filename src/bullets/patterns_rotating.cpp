#include "bullets/patterns.h"

// Placeholder until this subsystem lands.
void FirePattern23(int, int) {}
void FirePattern24(int, int) {}
void FirePattern25(int, int) {}
void FirePattern26(int, int) {}
void FirePattern27(int, int) {}
