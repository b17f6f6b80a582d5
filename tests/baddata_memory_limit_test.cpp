// The program under an address-space limit, as `prlimit --as` sets one: two
// games through sorvanne-sim (a game over and the reload between them) at
// limits from the least the program starts in to well above what it needs.
// However little memory there is, it never ends on a signal: it plays every
// pass, with one line for each file whose load ran out of memory, or it stops
// with exit status -1 and one line.
//
// The program's tables take about 300 MB of address space before any code
// runs, and the libraries more, so below the least limit the loader itself
// fails; that limit is found first, with --help.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_runner.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

constexpr std::uint64_t Mb = 1u << 20;
constexpr int Passes = 2600;

// Enter on the title and every 100 passes after, Z held: the first game ends
// near pass 1,300, and Enter on its game-over screen reloads every picture.
std::string TwoGames() {
  std::string keys = "330 330 Enter\n331 " + std::to_string(Passes) + " Z\n";
  for (int k = 400; k <= Passes; k += 100)
    keys += std::to_string(k) + " " + std::to_string(k) + " Enter\n";
  return keys;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The least limit, to the megabyte, in which the program gets as far as its
// usage text.
std::uint64_t LeastLimit() {
  std::uint64_t fails = 0, runs = 4096 * Mb;
  if (RunSimBinary({"--help"}, "", runs).exitCode != 0) return 0;
  while (runs - fails > Mb) {
    const std::uint64_t mid = (fails + runs) / 2 / Mb * Mb;
    (RunSimBinary({"--help"}, "", mid).exitCode == 0 ? runs : fails) = mid;
  }
  return runs;
}

TEST(MemoryLimit, ProgramPlaysOrStopsWithOneLineAndNeverOnASignal) {
  if (AddressSanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory needs terabytes of addresses";
  const std::uint64_t least = LeastLimit();
  ASSERT_GT(least, 0u) << "the program does not start even with 4 GB";

  static const std::regex fileLine(
      R"re(sorvanne: cannot (load image|load sound) "[^"]+": out of memory|sorvanne: cannot play music "[^"]+": .+)re");
  static const std::regex stopLine("sorvanne: out of memory( at start-up)?");
  const std::string keys = TwoGames();
  int runsWithFileFailures = 0;
  bool topPlaysClean = false;
  for (std::uint64_t extra : {0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 96}) {
    const std::uint64_t limit = least + extra * Mb;
    SCOPED_TRACE("limit " + std::to_string(limit / Mb) + " MB");
    SimRun run = RunSimBinary({"--frames", std::to_string(Passes)}, keys, limit);
    const std::vector<std::string> lines = Lines(run.errors);
    ASSERT_GE(run.exitCode, 0) << "ended on signal " << -run.exitCode << ": "
                               << run.errors.substr(0, 500);
    topPlaysClean = run.exitCode == 0 && lines.empty();
    if (run.exitCode == 255) {
      ASSERT_EQ(lines.size(), 1u) << run.errors.substr(0, 500);
      EXPECT_TRUE(std::regex_match(lines[0], stopLine)) << lines[0];
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.errors.substr(0, 500);
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, fileLine)) << line;
    if (!lines.empty()) ++runsWithFileFailures;
  }
  EXPECT_GT(runsWithFileFailures, 0) << "no limit was tight enough to fail a file's load";
  EXPECT_TRUE(topPlaysClean) << "96 MB above the least limit the game did not play clean";
}

}  // namespace
