#include "bullets/shot_group.h"

// Placeholder until this subsystem lands.
void DrawBullets() {}
