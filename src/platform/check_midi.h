// The check a tune passes before the mixer sees it. Shared by the music
// player, the fuzz target and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// True when the bytes are a Standard MIDI File the synthesizer can play: a
// header and every track inside the bytes, every event whole, at least one
// note and a length above zero. Otherwise false with a plain reason in
// `error`. Reads nothing outside the bytes; one pass over them.
bool CheckMidi(const std::uint8_t* data, std::size_t size, std::string& error);

}  // namespace platform
