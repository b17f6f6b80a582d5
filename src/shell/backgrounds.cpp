#include "shell/shell.h"

// Placeholder until this subsystem lands.
void DrawBackground() {}
void DrawBombBackdrop() {}
