// Restarting a sound: stop every copy first, so each hit or shot sounds fresh.
#pragma once

#include "platform/platform.h"

inline void RestartSound(int handle) {
  if (IsSoundPlaying(handle) == 1) HaltSound(handle);
  StartSound(handle, 1, 1);
}
