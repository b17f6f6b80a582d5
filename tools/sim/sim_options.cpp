// Command-line parsing of sorvanne-sim and its dump list.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

#include "sim.h"

namespace sim {

namespace {

// A whole decimal number in [low, high]; no sign, no spaces, no trailing text.
bool ParseNumber(const std::string& text, long long low, long long high, long long& out) {
  // from_chars accepts a minus by itself, so without this test "-0" would pass where low is 0.
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number too large for long long comes back as an error in ec, and trailing text leaves ptr
  // short of end.
  if (ec != std::errc() || ptr != end || value < low || value > high) return false;
  out = value;
  return true;
}

bool ParseInt(const std::string& text, int low, int& out) {
  long long v;
  // The upper bound is the largest int, so the cast below cannot change the value.
  if (!ParseNumber(text, low, std::numeric_limits<int>::max(), v)) return false;
  out = int(v);
  return true;
}

// "A:B" with low <= A <= B.
bool ParseRange(const std::string& text, int low, int& first, int& last) {
  auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  // The split is at the first colon, so "1:2:3" fails on "2:3". The first bound may already be
  // stored when the second fails, so the outputs count only when the result is true.
  return ParseInt(text.substr(0, colon), low, first) &&
         ParseInt(text.substr(colon + 1), low, last) && first <= last;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  // If the current folder cannot be resolved, the path is returned as given. Otherwise "." and
  // ".." are removed by text alone, without following links.
  return ec ? path : abs.lexically_normal().string();
}

}  // namespace

bool DumpList::Contains(int pass) const {
  if (all) return true;
  // ParseDumpList stores only K of 1 or more, which keeps this division valid. With every:60,
  // passes 60, 120 and so on match.
  for (int k : every)
    if (pass % k == 0) return true;
  for (auto [first, last] : ranges)
    if (pass >= first && pass <= last) return true;
  return false;
}

// Splits at commas and sorts each item into the list: "5,400:460,every:60" gives the ranges 5 to 5
// and 400 to 460, and 60 in every. One bad item refuses the whole text and leaves out as it was.
bool ParseDumpList(const std::string& text, DumpList& out, std::string& error) {
  DumpList list;
  std::size_t start = 0;
  while (true) {
    auto comma = text.find(',', start);
    // Without a further comma, substr takes the rest of the text. An empty item, as in "5,,7",
    // fits no form and ends in the error below.
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    int a, b;
    if (item == "all") {
      list.all = true;
    } else if (item.rfind("every:", 0) == 0) {
      // "every:" is tested before the plain colon, since such an item would otherwise be taken for
      // a range. 6 is the length of the prefix.
      if (!ParseInt(item.substr(6), 1, a)) {
        error = "bad dump item \"" + item + "\": every:K needs a whole number K of 1 or more";
        return false;
      }
      list.every.push_back(a);
    } else if (item.find(':') != std::string::npos) {
      if (!ParseRange(item, 1, a, b)) {
        error = "bad dump item \"" + item + "\": a range is FIRST:LAST with 1 <= FIRST <= LAST";
        return false;
      }
      list.ranges.emplace_back(a, b);
    } else if (ParseInt(item, 1, a)) {
      // A single pass is stored as a range of length one, so Contains needs no separate case for
      // it.
      list.ranges.emplace_back(a, a);
    } else {
      error = "bad dump item \"" + item +
              "\": expected a pass (1 or more), FIRST:LAST, every:K or all";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  out = std::move(list);
  return true;
}

// One string literal, joined from its pieces, so the caller has nothing to free. It is kept by
// hand: a change to the option tables below or to the key names needs a matching change here.
const char* Usage() {
  return "usage: sorvanne-sim [--data DIR] --frames N [--keys FILE] [--seed N] [--dump LIST]\n"
         "                    [--calls FIRST:LAST] [--screenshot N:FILE]... [--keep-lives N]\n"
         "                    [--no-bullets] [--no-enemies]\n"
         "  --data DIR           folder with img/, sound/ and the tunes (default: the build's)\n"
         "  --frames N           run N passes of the frame loop, then close the window\n"
         "  --keys FILE          lines \"FIRST LAST KEY[+KEY...]\": keys held in those passes;\n"
         "                       keys: Escape Enter Z X Up Down Left Right; '#' comments\n"
         "  --seed N             seed of RandomUpTo\n"
         "  --dump LIST          dump the state after the passes listed: 5,100  400:460\n"
         "                       every:K  all  (joined by commas)\n"
         "  --calls FIRST:LAST   print the platform calls of those passes (0: start-up)\n"
         "  --screenshot N:FILE  write pass N as a PNG\n"
         "  --keep-lives N       after each pass, raise lives to N if below\n"
         "  --no-bullets         dumps count each group's bullets instead of listing them\n"
         "  --no-enemies         dumps leave the enemies out\n";
}

namespace {

// One option that takes a value: it stores the value or says why it cannot.
using ValueParser = bool (*)(const std::string& value, Options& o, std::string& error);

// Accepts any text, so error has no name; the parameter is there to fit ValueParser. ResolveFiles
// later refuses an empty folder.
bool SetData(const std::string& value, Options& o, std::string&) {
  o.dataDir = value;
  return true;
}

bool SetFrames(const std::string& value, Options& o, std::string& error) {
  if (ParseInt(value, 1, o.frames)) return true;
  error = "--frames needs a whole number of 1 or more, not \"" + value + "\"";
  return false;
}

bool SetKeys(const std::string& value, Options& o, std::string&) {
  o.keysFile = value;
  return true;
}

bool SetSeed(const std::string& value, Options& o, std::string& error) {
  // The largest seed, 4294967295, does not fit in an int, so this goes through ParseNumber instead
  // of ParseInt.
  long long seed;
  if (!ParseNumber(value, 0, std::numeric_limits<std::uint32_t>::max(), seed)) {
    error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
    return false;
  }
  o.seed = std::uint32_t(seed);
  return true;
}

// Adds to what is already there, so "--dump 5 --dump every:60" means the same as "--dump
// 5,every:60". The item list is parsed into a local first, and a bad one adds nothing.
bool AddDumps(const std::string& value, Options& o, std::string& error) {
  DumpList more;
  if (!ParseDumpList(value, more, error)) return false;
  o.dump.all = o.dump.all || more.all;
  o.dump.every.insert(o.dump.every.end(), more.every.begin(), more.every.end());
  o.dump.ranges.insert(o.dump.ranges.end(), more.ranges.begin(), more.ranges.end());
  return true;
}

bool SetCalls(const std::string& value, Options& o, std::string& error) {
  if (!ParseRange(value, 0, o.callsFirst, o.callsLast)) {
    error = "--calls needs FIRST:LAST with 0 <= FIRST <= LAST, not \"" + value + "\"";
    return false;
  }
  // Set only once the range is valid. The range may start at 0, which stands for start-up.
  o.logCalls = true;
  return true;
}

bool AddScreenshot(const std::string& value, Options& o, std::string& error) {
  auto colon = value.find(':');
  int pass;
  // Only the first colon separates, so "12:C:/a.png" is pass 12 and the file "C:/a.png". The last
  // test refuses "12:", which names no file.
  if (colon == std::string::npos || !ParseInt(value.substr(0, colon), 1, pass) ||
      colon + 1 == value.size()) {
    error = "--screenshot needs N:FILE with a pass N of 1 or more, not \"" + value + "\"";
    return false;
  }
  // Each use adds one more picture.
  o.screenshots.emplace_back(pass, Absolute(value.substr(colon + 1)));
  return true;
}

bool SetKeepLives(const std::string& value, Options& o, std::string& error) {
  if (ParseInt(value, 0, o.keepLives)) return true;
  error = "--keep-lives needs a whole number of 0 or more, not \"" + value + "\"";
  return false;
}

// A new option with a value needs a setter of the ValueParser form and a row in the table; the
// loop in ParseOptions stays as it is.
struct ValueOption {
  const char* name;
  ValueParser parse;
};
constexpr ValueOption valueOptions[] = {
    {"--data", SetData},
    {"--frames", SetFrames},
    {"--keys", SetKeys},
    {"--seed", SetSeed},
    {"--dump", AddDumps},
    {"--calls", SetCalls},
    {"--screenshot", AddScreenshot},
    {"--keep-lives", SetKeepLives},
};

struct FlagOption {
  const char* name;
  // A pointer to a member picks which bool of Options a row turns on, so two spellings such as
  // --help and -h can share one.
  bool Options::*flag;
};
constexpr FlagOption flagOptions[] = {
    {"--help", &Options::help},
    {"-h", &Options::help},
    {"--no-bullets", &Options::noBullets},
    {"--no-enemies", &Options::noEnemies},
};

// A pass the run never reaches would be left out without a word.
bool WithinFrames(const Options& o, std::string& error) {
  // Returns false itself, so a check can set the message and fail in one statement.
  auto beyond = [&](const std::string& what) {
    error = what + " is beyond --frames " + std::to_string(o.frames);
    return false;
  };
  for (const auto& [pass, file] : o.screenshots)
    if (pass > o.frames) return beyond("--screenshot pass " + std::to_string(pass));
  // Checking last is enough, because parsing has ensured first <= last.
  for (auto [first, last] : o.dump.ranges)
    if (last > o.frames) return beyond("--dump pass " + std::to_string(last));
  // The first pass that every:K matches is K itself, so with --frames 100, every:101 would never
  // match.
  for (int k : o.dump.every)
    if (k > o.frames) return beyond("--dump every:" + std::to_string(k));
  return true;
}

// Paths made absolute and the key script read, before the run changes folder.
bool ResolveFiles(Options& o, std::string& error) {
  // Empty when neither the build nor --data has given a folder.
  if (o.dataDir.empty()) {
    error = "--data DIR is required (this build has no default)";
    return false;
  }
  o.dataDir = Absolute(o.dataDir);
  // The key script is optional; without one, o.keys is left as it is.
  if (o.keysFile.empty()) return true;
  o.keysFile = Absolute(o.keysFile);
  return ReadKeyScript(o.keysFile, o.keys, error);
}

}  // namespace

// Collects everything in a local Options and hands it over only on success, so out is untouched
// after an error. Checks that involve several options wait until the loop is done, which lets them
// come in any order, such as --screenshot before --frames.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options o;
#ifdef SORVANNE_GAME_DIR
  // Only a starting value, which --data replaces.
  o.dataDir = SORVANNE_GAME_DIR;
#endif
  bool haveFrames = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    const auto flag = std::find_if(std::begin(flagOptions), std::end(flagOptions),
                                   [&](const FlagOption& f) { return opt == f.name; });
    if (flag != std::end(flagOptions)) {
      // -> binds tighter than .*, so this reads the member pointer from the row and then sets that
      // member of o.
      o.*flag->flag = true;
      // Help ends the parsing at once, so it works without --frames and later arguments are not
      // read. An error in an earlier argument is still reported first.
      if (o.help) {
        out = std::move(o);
        return true;
      }
      continue;
    }
    const auto option = std::find_if(std::begin(valueOptions), std::end(valueOptions),
                                     [&](const ValueOption& v) { return opt == v.name; });
    if (option == std::end(valueOptions)) {
      error = "unknown option \"" + opt + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = opt + " needs a value";
      return false;
    }
    // The next argument is taken as the value whatever it looks like, even if it starts with "--",
    // and ++i keeps the loop from reading it as an option.
    if (!option->parse(args[++i], o, error)) return false;
    // The setter's address identifies --frames, so the name is not compared a second time.
    haveFrames = haveFrames || option->parse == SetFrames;
  }
  if (!haveFrames) {
    error = "--frames N is required";
    return false;
  }
  // The pass checks come first because they need no disk access; if they fail, the key script is
  // not opened.
  if (!WithinFrames(o, error) || !ResolveFiles(o, error)) return false;
  out = std::move(o);
  return true;
}

}  // namespace sim
