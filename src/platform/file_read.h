// Whole-file reads for the loaders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::detail {

// False with a reason when the file cannot be read.
inline bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& data, std::string& error) {
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    error = "cannot open the file";
    return false;
  }
  data.clear();
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) error = "read error";
  return ok;
}

}  // namespace platform::detail
