#include "player/player.h"

// Placeholder until this subsystem lands.
void DrawPlayer() {}
void DrawHud() {}
