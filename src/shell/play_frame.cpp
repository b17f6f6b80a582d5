#include "shell/shell.h"

// Placeholder until this subsystem lands.
void RunPlayFrame() {}
