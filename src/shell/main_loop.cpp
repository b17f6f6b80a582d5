#include "shell/shell.h"

// Placeholder until this subsystem lands.
int WinMain() { return 0; }
void DrawFpsMeter() {}
