// The headless platform for a test: start-up with a configuration, scripted
// keys, and passes run by hand around one scene handler.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"
#include "shell/game_state.h"

inline void StartHeadless(platform::HeadlessConfig config = {}) {
  platform::UseHeadless(config);
  LibraryStart();
}

inline platform::HeadlessConfig Seeded(std::uint32_t seed) {
  platform::HeadlessConfig config;
  config.seed = seed;
  return config;
}

// Keys held over a range of passes, for HeadlessConfig::keys.
struct KeyHold {
  int first, last;
  int key;
};

inline std::function<void(int, std::uint8_t*)> ScriptedKeys(std::vector<KeyHold> holds) {
  return [holds](int pass, std::uint8_t* keys) {
    std::fill(keys, keys + 256, 0);
    for (const KeyHold& h : holds)
      if (pass >= h.first && pass <= h.last) keys[h.key] = 1;
  };
}

// The keyboard snapshot with just these keys down, as a pass would read it.
inline void HoldKeys(const std::vector<int>& keys) {
  std::fill(std::begin(keySnapshot), std::end(keySnapshot), 0);
  for (int k : keys) keySnapshot[k] = 1;
}

// A pass around one handler, with these keys held: the clear and the flip of
// the frame loop, without its clock, fps meter, keyboard read or message pump.
inline void RunPass(void (*handler)(), const std::vector<int>& keys = {}) {
  ClearDrawTarget();
  HoldKeys(keys);
  handler();
  PresentBackBuffer();
}
