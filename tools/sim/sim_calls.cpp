// The call output: one JSON line per logged platform call.
#include <ostream>

#include "sim.h"

namespace sim {

Json CallToJson(const platform::CallRecord& call) {
  Json j;
  j["pass"] = call.pass;
  j["op"] = call.op ? call.op : "";
  for (const platform::CallArg& a : call.args) {
    const char* name = a.name ? a.name : "";
    switch (a.kind) {
      case platform::CallArg::Int: j[name] = a.i; break;
      case platform::CallArg::Double: j[name] = a.d; break;
      case platform::CallArg::Text: j[name] = a.s; break;
    }
  }
  j["result"] = call.result;
  return j;
}

void FlushCalls(const Options& options, std::ostream& out) {
  // The platform logs only the asked passes; the check here also keeps pass 0
  // out when FIRST is above it, whatever the platform's bounds mean at 0.
  for (const platform::CallRecord& call : platform::CallLog())
    if (call.pass >= options.callsFirst && call.pass <= options.callsLast)
      WriteLine(out, CallToJson(call));
  platform::ClearCallLog();
}

}  // namespace sim
