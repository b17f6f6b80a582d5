// Questions asked of the headless platform's call log: the calls of an
// operation, their arguments by name, and the draws, pieces, tints, sound
// starts and random draws the game made.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform_control.h"

// Every logged call of op, in call order.
inline std::vector<platform::CallRecord> CallsOf(const std::string& op) {
  std::vector<platform::CallRecord> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op) out.push_back(c);
  return out;
}

// The calls of op made in one pass.
inline std::vector<platform::CallRecord> CallsOfPass(const std::string& op, int pass) {
  std::vector<platform::CallRecord> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op && c.pass == pass) out.push_back(c);
  return out;
}

// The last logged call of op; a failure and an empty record when there is none.
inline platform::CallRecord LastCallOf(const std::string& op) {
  const auto calls = CallsOf(op);
  if (calls.empty()) {
    ADD_FAILURE() << "no " << op << " call in the log";
    return {};
  }
  return calls.back();
}

inline const platform::CallArg* FindArg(const platform::CallRecord& c, const std::string& name) {
  for (const auto& a : c.args)
    if (name == a.name) return &a;
  return nullptr;
}

// An argument by its name; -9999, -9999.0 or "" when the call has none.
inline long long IntArg(const platform::CallRecord& c, const std::string& name) {
  const auto* a = FindArg(c, name);
  return a ? a->i : -9999;
}

inline double DoubleArg(const platform::CallRecord& c, const std::string& name) {
  const auto* a = FindArg(c, name);
  return a ? a->d : -9999.0;
}

inline std::string TextArg(const platform::CallRecord& c, const std::string& name) {
  const auto* a = FindArg(c, name);
  return a ? a->s : std::string();
}

// The calls of op on one image or sound handle.
inline int CountCalls(const std::string& op, int handle) {
  int n = 0;
  for (const auto& c : CallsOf(op))
    if (IntArg(c, "handle") == handle) ++n;
  return n;
}

// Starts of one sound since the log was last cleared.
inline int SoundStarts(int handle) { return CountCalls("StartSound", handle); }

// The passes of the calls of op (with that file, if one is named).
inline std::vector<int> PassesOf(const std::string& op, const std::string& file = "") {
  std::vector<int> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op && (file.empty() || TextArg(c, "file") == file)) out.push_back(c.pass);
  return out;
}

// Index in the log of the first call of op (with that file), or -1.
inline int FirstIndexOf(const std::string& op, const std::string& file = "") {
  const auto& log = platform::CallLog();
  for (std::size_t i = 0; i < log.size(); ++i)
    if (op == log[i].op && (file.empty() || TextArg(log[i], "file") == file)) return int(i);
  return -1;
}

// One DrawImageAt as the test sees it: file, place, transparency and the
// blend state the draw was made under.
struct Draw {
  std::string file;
  int x, y, transparent;
  int blendMode, blendValue;
  bool operator==(const Draw&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Draw& d) {
  return os << d.file << " at (" << d.x << ", " << d.y << ") transparent " << d.transparent
            << " blend (" << d.blendMode << ", " << d.blendValue << ")";
}

inline std::vector<Draw> DrawsOfPass(int pass) {
  std::vector<Draw> out;
  int mode = 0, value = 0;
  for (const auto& c : platform::CallLog()) {
    if (std::string(c.op) == "SetBlendMode") {
      mode = int(IntArg(c, "mode"));
      value = int(IntArg(c, "value"));
    }
    if (c.pass == pass && std::string(c.op) == "DrawImageAt")
      out.push_back({TextArg(c, "file"), int(IntArg(c, "x")), int(IntArg(c, "y")),
                     int(IntArg(c, "transparent")), mode, value});
  }
  return out;
}

// A piece drawn by DrawImageRegion.
struct Piece {
  std::string file;
  int x, y, srcX, srcY, width, height;
  bool operator==(const Piece&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << p.file << " (" << p.srcX << ", " << p.srcY << ", " << p.width << ", " << p.height
            << ") at (" << p.x << ", " << p.y << ")";
}

inline std::vector<Piece> PiecesOfPass(int pass) {
  std::vector<Piece> out;
  for (const auto& c : CallsOfPass("DrawImageRegion", pass))
    out.push_back({TextArg(c, "file"), int(IntArg(c, "x")), int(IntArg(c, "y")),
                   int(IntArg(c, "srcX")), int(IntArg(c, "srcY")), int(IntArg(c, "width")),
                   int(IntArg(c, "height"))});
  return out;
}

// The red value of each SetDrawTint of a pass.
inline std::vector<int> TintsOfPass(int pass) {
  std::vector<int> out;
  for (const auto& c : CallsOfPass("SetDrawTint", pass)) out.push_back(int(IntArg(c, "r")));
  return out;
}

// One RandomUpTo call: its argument and result.
struct RandomDraw {
  long long n;
  int result;
};

// The logged RandomUpTo calls, in order.
inline std::vector<RandomDraw> RandomDraws() {
  std::vector<RandomDraw> out;
  for (const auto& c : CallsOf("RandomUpTo")) out.push_back({IntArg(c, "n"), c.result});
  return out;
}
