// The key script: which keys are held in which passes.
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "shell/keys.h"
#include "sim.h"

namespace sim {

namespace {

// Turns a text script into ranges of passes with their key codes, and those into a table of 256
// key states for a given pass. ReadKeyScript checks the path and loads the bytes up to a limit,
// then ParseKeyScript splits them into lines and looks up each key name with KeyCode. FillKeys
// works from the finished script and keeps nothing between passes. Reading stops at the first
// fault with a message in error, and the caller's script is replaced only once the whole text has
// been accepted.
struct KeyName {
  const char* name;
  int code;
};

constexpr KeyName keyNames[] = {
    {"Escape", KeyEscape}, {"Enter", KeyEnter}, {"Z", KeyZ},       {"X", KeyX},
    {"Up", KeyUp},         {"Down", KeyDown},   {"Left", KeyLeft}, {"Right", KeyRight},
};

bool ParsePass(const std::string& text, int& out) {
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The number must use up the whole text, so "12x" fails because ptr stops at the x. The wide
  // type lets 2147483648 parse and then fail the range check before the cast to int.
  if (ec != std::errc() || ptr != end || v < 1 || v > std::numeric_limits<int>::max()) return false;
  out = int(v);
  return true;
}

}  // namespace

int KeyCode(const std::string& name) {
  // The match is exact, case included: "enter" gives -1.
  for (const KeyName& k : keyNames)
    if (name == k.name) return k.code;
  return -1;
}

bool ParseKeyScript(const std::string& text, const std::string& name, KeyScript& out,
                    std::string& error) {
  KeyScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in a message is the line's place in the
    // file.
    ++number;
    auto where = [&] { return name + ":" + std::to_string(number) + ": "; };
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string first, last, keys, extra;
    if (!(fields >> first)) continue;  // blank or comment only
    // Exactly three fields. In "5 9 Z + X" the lone "+" lands in extra and the line is refused, so
    // keys are joined without spaces.
    if (!(fields >> last >> keys) || (fields >> extra)) {
      error = where() + "expected \"FIRST LAST KEY[+KEY...]\", got \"" + line + "\"";
      return false;
    }
    KeyRange range{};
    if (!ParsePass(first, range.first) || !ParsePass(last, range.last) ||
        range.first > range.last) {
      error = where() + "passes must be whole numbers with 1 <= FIRST <= LAST, got \"" + first +
              " " + last + "\"";
      return false;
    }
    std::size_t start = 0;
    while (true) {
      auto plus = keys.find('+', start);
      // "Z+Up" gives "Z" from position 0, then start becomes 2 and the rest is "Up". A trailing or
      // doubled "+" gives an empty name, which is refused as unknown.
      std::string key = keys.substr(start, plus == std::string::npos ? plus : plus - start);
      int code = KeyCode(key);
      if (code < 0) {
        error = where() + "unknown key \"" + key + "\" (keys: Escape Enter Z X Up Down Left Right)";
        return false;
      }
      range.codes.push_back(std::uint8_t(code));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    script.push_back(std::move(range));
  }
  out = std::move(script);
  return true;
}

bool ReadKeyScript(const std::string& file, KeyScript& out, std::string& error) {
  const std::string name = "the key script \"" + file + "\"";
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    error = name + " is a folder, not a file";
    return false;
  }
  // A missing file passes both checks and is reported by the failed open below.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = name + " is not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + name;
    return false;
  }
  // Bounded even if the file grows while it is read.
  std::string text;
  char buffer[4096];
  // The last block is usually short, which makes read fail although bytes arrived; gcount decides,
  // so that block is still kept.
  while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
    text.append(buffer, std::size_t(in.gcount()));
    if (text.size() > MaxKeyScriptBytes) {
      error = name + " is larger than " + std::to_string(MaxKeyScriptBytes) + " bytes";
      return false;
    }
  }
  // Reaching the end of the file does not set bad(); only a real read error does.
  if (in.bad()) {
    error = "cannot read " + name;
    return false;
  }
  return ParseKeyScript(text, file, out, error);
}

void FillKeys(const KeyScript& script, int pass, std::uint8_t* keys) {
  // The table must hold 256 bytes, so any uint8 code is a valid index. Clearing it first releases
  // keys whose range has ended; overlapping ranges add up, as with 1 10 Z and 5 8 X, which hold
  // both at pass 6.
  std::memset(keys, 0, 256);
  for (const KeyRange& r : script)
    if (pass >= r.first && pass <= r.last)
      for (std::uint8_t code : r.codes) keys[code] = 1;
}

}  // namespace sim
