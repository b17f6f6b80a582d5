// libFuzzer target: DecodeWav on arbitrary bytes must fail cleanly or decode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Wave out;
  std::string error;
  platform::DecodeWav(data, size, out, error);
  return 0;
}
