// libFuzzer target: CheckMidi on arbitrary bytes must pass or refuse, reading only the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  platform::CheckMidi(data, size, error);
  return 0;
}
