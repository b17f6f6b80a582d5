// A lack of memory at will: while a FailingNew lives, operator new on the
// thread that made it throws std::bad_alloc (the nothrow forms return null)
// for requests of at least `fromBytes`, after letting the first `spare` of
// them through. malloc is untouched, so libpng, libjpeg and SDL allocate as
// usual; what fails is what the game's own C++ code asks for.
//
//   { FailingNew fail(64 << 10); EXPECT_EQ(LoadImageFile("big.png"), -1); }
//
// Not built under AddressSanitizer, which owns operator new there: Available()
// is false and a test skips.
#pragma once

#include <cstddef>

class FailingNew {
 public:
  explicit FailingNew(std::size_t fromBytes, int spare = 0);
  ~FailingNew();
  FailingNew(const FailingNew&) = delete;
  FailingNew& operator=(const FailingNew&) = delete;

  // Requests refused so far.
  int refused() const;

  static bool Available();
};
