// A budget of lines a second for a log that could otherwise flood stderr: a
// line beyond it is left out, and the count of those left out is told in one
// line at the start of the next second that has room. The clock is the
// caller's, so the budget is testable; not thread-safe by itself.
#pragma once

#include <cstdint>

namespace platform::detail {

class LineBudget {
 public:
  explicit constexpr LineBudget(int linesPerSecond) : perSecond_(linesPerSecond) {}

  struct Take {
    bool write;    // write the line
    long leftOut;  // before it, when above 0: a line telling that many were left out
  };

  // A line at `nowMs` on a clock that never goes back.
  Take Line(std::uint64_t nowMs) {
    NewSecond(nowMs);
    Take take{false, 0};
    if (leftOut_ > 0 && used_ < perSecond_) {
      take.leftOut = leftOut_;
      leftOut_ = 0;
      ++used_;
    }
    if (used_ < perSecond_) {
      take.write = true;
      ++used_;
    } else {
      ++leftOut_;
    }
    return take;
  }

  // Lines left out and not told yet, now counted as told: at `nowMs` when
  // their line has room (0 when it has none yet), or at once without a clock.
  long Flush(std::uint64_t nowMs) {
    NewSecond(nowMs);
    if (leftOut_ == 0 || used_ >= perSecond_) return 0;
    ++used_;
    return Flush();
  }
  long Flush() {
    const long told = leftOut_;
    leftOut_ = 0;
    return told;
  }

 private:
  void NewSecond(std::uint64_t nowMs) {
    if (started_ && nowMs - secondStart_ < 1000) return;
    started_ = true;
    secondStart_ = nowMs;
    used_ = 0;
  }

  int perSecond_;
  bool started_ = false;
  std::uint64_t secondStart_ = 0;
  int used_ = 0;
  long leftOut_ = 0;
};

}  // namespace platform::detail
