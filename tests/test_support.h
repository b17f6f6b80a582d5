// Shared helpers for the unit tests: headless start-up and call-log queries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_control.h"

inline void StartHeadless(platform::HeadlessConfig config = {}) {
  platform::UseHeadless(config);
  LibraryStart();
}

inline std::vector<platform::CallRecord> CallsOf(const std::string& op) {
  std::vector<platform::CallRecord> out;
  for (const auto& c : platform::CallLog())
    if (op == c.op) out.push_back(c);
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
