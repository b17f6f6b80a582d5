// Opening and reading the game's files: only a regular file of a bounded size
// reaches a decoder or the mixer.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

// Far above the largest game file (220 KB): a larger file is refused unread.
constexpr std::uint64_t MaxFileBytes = 8u << 20;
constexpr const char* FileTooLarge = "larger than 8 MB";

// A descriptor open on the file and its size, or -1 with the reason. It never
// blocks (a FIFO with no writer) and allocates nothing, so a music change in
// the middle of play may use it.
inline int OpenGameFile(const char* path, std::uint64_t& size, const char*& error) {
  const int fd = path ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) error = "cannot open the file";
  else if (S_ISDIR(st.st_mode)) error = "is a folder, not a file";
  else if (!S_ISREG(st.st_mode)) error = "not a regular file";
  else if (static_cast<std::uint64_t>(st.st_size) > MaxFileBytes) error = FileTooLarge;
  else {
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

// False with a reason when the file cannot be read.
inline bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& data, std::string& error) {
  data.clear();
  std::uint64_t size = 0;
  const char* why = nullptr;
  const int fd = OpenGameFile(path, size, why);
  if (fd < 0) {
    error = why;
    return false;
  }
  data.resize(size);
  std::size_t got = 0;
  bool ok = true;
  while (got < data.size()) {
    const ssize_t n = read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;  // end of file: it shrank since the fstat
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  data.resize(got);
  if (!ok) error = "read error";
  return ok;
}

}  // namespace platform::detail
