// What the end-to-end tests read out of a sim run: its printed calls and
// dumps by pass, and a few questions asked of them again and again.
#pragma once

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/sim_runner.h"

namespace e2e {

using nlohmann::json;

inline std::string P(int pass) { return std::to_string(pass); }

// A --dump list of single passes.
inline std::string DumpList(std::initializer_list<int> passes) {
  std::string s;
  for (int p : passes) s += (s.empty() ? "" : ",") + P(p);
  return s;
}

// A run's printed calls and dumps, indexed by pass.
class Passes {
 public:
  explicit Passes(const SimRun& run) {
    int order = 0;
    for (const auto& j : run.lines) {
      if (SimRun::IsCall(j))
        calls_[j["pass"].get<int>()].push_back({order++, &j});
      else if (SimRun::IsDump(j))
        dumps_[j["pass"].get<int>()] = &j;
    }
  }
  // The calls named `op` ("" for every call) of `pass`, in call order.
  std::vector<json> Calls(int pass, const std::string& op = "") const {
    std::vector<json> out;
    auto it = calls_.find(pass);
    if (it != calls_.end())
      for (const auto& [order, c] : it->second)
        if (op.empty() || (*c)["op"] == op) out.push_back(*c);
    return out;
  }
  // Where the first call `op` of `pass` stands in the run's call order, or -1.
  int Order(int pass, const std::string& op) const {
    auto it = calls_.find(pass);
    if (it != calls_.end())
      for (const auto& [order, c] : it->second)
        if ((*c)["op"] == op) return order;
    return -1;
  }
  // Every pass with a printed call, in order.
  std::vector<int> CallPasses() const {
    std::vector<int> out;
    for (const auto& kv : calls_) out.push_back(kv.first);
    return out;
  }
  // The dump after `pass`; a missing one ends the test with an exception.
  const json& Dump(int pass) const {
    auto it = dumps_.find(pass);
    if (it == dumps_.end()) throw std::runtime_error("no dump after pass " + std::to_string(pass));
    return *it->second;
  }

 private:
  std::map<int, std::vector<std::pair<int, const json*>>> calls_;
  std::map<int, const json*> dumps_;
};

// The DrawImageAt calls of `pass` that drew `file`.
inline std::vector<json> DrawsOf(const Passes& run, int pass, const std::string& file) {
  std::vector<json> out;
  for (const auto& c : run.Calls(pass, "DrawImageAt"))
    if (c["file"] == file) out.push_back(c);
  return out;
}

inline bool Drew(const Passes& run, int pass, const std::string& file, int x, int y,
                 int transparent) {
  for (const auto& c : DrawsOf(run, pass, file))
    if (c["x"] == x && c["y"] == y && c["transparent"] == transparent) return true;
  return false;
}

// The tunes started from pass `first` to `last`, in order.
inline std::vector<std::string> MusicStarted(const Passes& run, int first, int last) {
  std::vector<std::string> out;
  for (int pass : run.CallPasses())
    if (pass >= first && pass <= last)
      for (const auto& c : run.Calls(pass, "StartMusicFile")) out.push_back(c["file"]);
  return out;
}

// The pass of the hit that took the last life, from dumps of the death
// sequence: the death flag is set in the pass after it with deathTimer 0, and
// the timer counts one a pass from then on. -1 if the ship never died.
inline int FatalHitPass(const SimRun& run) {
  for (const auto& d : run.Dumps())
    if (d["scene"] == 4 && d["player"]["dead"] == 1)
      return d["pass"].get<int>() - d["player"]["deathTimer"].get<int>() - 1;
  return -1;
}

}  // namespace e2e
