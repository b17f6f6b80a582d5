#include "player/player.h"

// Placeholder until this subsystem lands.
void UpdateBomb() {}
void DrawBombThunder() {}
