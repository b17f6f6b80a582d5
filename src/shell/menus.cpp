#include "shell/shell.h"

// Placeholder until this subsystem lands.
void RunTitleMenu() {}
void RunPauseMenu() {}
