#include "bullets/patterns.h"

// Placeholder until this subsystem lands.
void FirePattern1(int, int) {}
void FirePattern2(int, int) {}
void FirePattern3(int, int) {}
void FirePattern4(int, int) {}
void FirePattern5(int, int) {}
void FirePattern6(int, int) {}
void FirePattern7(int, int) {}
void FirePattern8(int, int) {}
void FirePattern9(int, int) {}
void FirePattern10(int, int) {}
