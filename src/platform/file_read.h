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

#include "platform/out_of_memory.h"

namespace platform::detail {

// Far above the largest game file (220 KB): a larger file is refused unread.
constexpr std::uint64_t MaxFileBytes = 8u << 20;
constexpr const char* FileTooLarge = "larger than 8 MB";

// The most a file may hold, and the reason a larger one is refused with.
struct SizeLimit {
  std::uint64_t bytes;
  const char* tooLarge;
};
constexpr SizeLimit AnyGameFile{MaxFileBytes, FileTooLarge};

// A descriptor open on the file and its size, or -1 with the reason. It never
// blocks (a FIFO with no writer) and allocates nothing, so a music change in
// the middle of play may use it.
inline int OpenGameFile(const char* path, std::uint64_t& size, const char*& error,
                        SizeLimit limit = AnyGameFile) {
  const int fd = path ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0)
    error = "cannot open the file";
  else if (S_ISDIR(st.st_mode))
    error = "is a folder, not a file";
  else if (!S_ISREG(st.st_mode))
    error = "not a regular file";
  else if (static_cast<std::uint64_t>(st.st_size) > limit.bytes)
    error = limit.tooLarge;
  else {
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

// Reads up to `size` bytes of an open file into `into`; false on a read error.
// `got` is what was read: less when the file shrank since it was opened.
inline bool ReadOpenFile(int fd, std::uint8_t* into, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Opens the file, asks `place(size)` where its bytes go (null: there is not
// the memory for them), and reads them; false with a reason. `got` is what was
// read: less when the file shrank.
template <typename Place>
bool ReadGameFile(const char* path, Place place, std::size_t& got, std::string& error,
                  SizeLimit limit = AnyGameFile) {
  std::uint64_t size = 0;
  const char* why = nullptr;
  got = 0;
  const int fd = OpenGameFile(path, size, why, limit);
  if (fd < 0) {
    error = why;
    return false;
  }
  const std::size_t length = static_cast<std::size_t>(size);
  std::uint8_t* into = place(length);
  const bool placed = into || length == 0;
  const bool ok = placed && ReadOpenFile(fd, into, length, got);
  close(fd);
  if (!ok) error = placed ? "read error" : OutOfMemory;
  return ok;
}

// False with a reason when the file cannot be read.
inline bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& data, std::string& error) {
  std::size_t got = 0;
  const bool ok = ReadGameFile(
      path,
      [&](std::size_t size) -> std::uint8_t* {
        if (!TryAssign(data, size)) return nullptr;
        return data.data();
      },
      got, error);
  data.resize(got);
  return ok;
}

// As ReadWholeFile, into a buffer of at least `limit.bytes`, allocating nothing.
inline bool ReadWholeFileInto(const char* path, std::uint8_t* into, std::size_t& size,
                              std::string& error, SizeLimit limit) {
  return ReadGameFile(
      path, [into](std::size_t) { return into; }, size, error, limit);
}

}  // namespace platform::detail
