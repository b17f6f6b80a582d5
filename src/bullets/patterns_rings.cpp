#include "bullets/patterns.h"

// Placeholder until this subsystem lands.
void FirePattern15(int, int) {}
void FirePattern16(int, int) {}
void FirePattern17(int, int) {}
void FirePattern18(int, int) {}
void FirePattern19(int, int) {}
void FirePattern20(int, int) {}
void FirePattern21(int, int) {}
void FirePattern22(int, int) {}
