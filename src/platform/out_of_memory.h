// A lack of memory while a file is read or decoded is that file's failure:
// the readers and decoders turn it into their plain false and this reason
// rather than let std::bad_alloc end the program.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace platform::detail {

// Short enough for a string's own buffer: setting it never allocates.
constexpr const char* OutOfMemory = "out of memory";

// `bytes` holds `size` zeros; false when there is not the memory for them.
inline bool TryAssign(std::vector<std::uint8_t>& bytes, std::size_t size) noexcept {
  try {
    bytes.assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The reason into `error`, or the lack of memory when copying it needs memory
// there is not.
inline void SetError(std::string& error, const char* why) noexcept {
  try {
    error = why;
  } catch (const std::bad_alloc&) {
    error = OutOfMemory;
  }
}

}  // namespace platform::detail
