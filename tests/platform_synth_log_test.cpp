// The synthesizer's log budget: a few lines a second, then one line telling
// how many were left out, on a clock the test turns by hand.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_budget.h"

using platform::detail::LineBudget;

namespace {

// What reaches stderr for lines at the given milliseconds: "L" for a line,
// "(n)" for the line telling n were left out, then a final flush's "(n)".
std::string Written(LineBudget& budget, std::initializer_list<std::uint64_t> times) {
  std::string out;
  for (std::uint64_t t : times) {
    const LineBudget::Take take = budget.Line(t);
    if (take.leftOut > 0) out += "(" + std::to_string(take.leftOut) + ")";
    if (take.write) out += "L";
  }
  return out;
}

TEST(SynthLogBudget, WritesFiveLinesASecondAndTellsWhatItLeftOut) {
  const struct Case {
    const char* name;
    std::initializer_list<std::uint64_t> times;
    const char* written;
  } cases[] = {
      {"five in a second", {0, 1, 2, 3, 4}, "LLLLL"},
      {"eight at once: three left out, told with the next second's first line",
       {0, 0, 0, 0, 0, 0, 0, 0, 1000},
       "LLLLL(3)L"},
      {"the telling line counts in its second's budget",
       {0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000, 1000, 1000},
       "LLLLL(1)LLLL"},
      {"a second is 1,000 ms from its first line",
       {500, 500, 500, 500, 500, 500, 1499, 1500},
       "LLLLL(2)L"},
      {"a long silence starts afresh", {0, 0, 0, 0, 0, 0, 100000}, "LLLLL(1)L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineBudget budget(5);
    EXPECT_EQ(Written(budget, c.times), c.written);
  }

  // 3,000 lines over three seconds: 5 a second written, the rest told.
  LineBudget budget(5);
  int written = 0, telling = 0;
  long leftOut = 0;
  for (std::uint64_t ms = 0; ms < 3000; ++ms) {
    const LineBudget::Take take = budget.Line(ms);
    written += take.write;
    if (take.leftOut > 0) ++telling;
    leftOut += take.leftOut;
  }
  leftOut += budget.Flush();
  EXPECT_EQ(written + telling, 15);
  EXPECT_EQ(telling, 2);
  EXPECT_EQ(written + leftOut, 3000) << "every line written or counted";
}

TEST(SynthLogBudget, FlushTellsWhenItsSecondHasRoomOrAtOnce) {
  LineBudget budget(5);
  Written(budget, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(budget.Flush(999), 0) << "this second's budget is spent";
  EXPECT_EQ(budget.Flush(1000), 2);
  EXPECT_EQ(budget.Flush(1001), 0) << "told once";
  EXPECT_EQ(Written(budget, {1002, 1003, 1004, 1005, 1006}), "LLLL")
      << "the telling line took one of the second's five";
  EXPECT_EQ(budget.Flush(), 1) << "at the end, whatever the budget";
  EXPECT_EQ(budget.Flush(), 0);
  LineBudget quiet(5);
  EXPECT_EQ(quiet.Flush(0), 0) << "nothing left out, nothing told";
}

}  // namespace
