// The call log of headless mode, the error lines on stderr, and the Shift-JIS
// conversion the log and the text share.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform_internal.h"

namespace platform {
using namespace detail;

const std::vector<CallRecord>& CallLog() { return S().log; }
void ClearCallLog() { S().log.clear(); }

namespace detail {

CallArg I(const char* name, long long v) { return CallArg{name, CallArg::Int, v, 0.0, {}}; }
CallArg D(const char* name, double v) { return CallArg{name, CallArg::Double, 0, v, {}}; }
CallArg T(const char* name, std::string v) {
  return CallArg{name, CallArg::Text, 0, 0.0, std::move(v)};
}

void Log(const char* op, int result, std::initializer_list<CallArg> args) {
  S().log.push_back(CallRecord{S().pass, op, std::vector<CallArg>(args), result});
}

void Log(const char* op, int result, std::vector<CallArg>&& args) {
  S().log.push_back(CallRecord{S().pass, op, std::move(args), result});
}

void Report(const char* what, const char* file, const char* reason) {
  // One call, so the line reaches stderr whole.
  std::fprintf(stderr, "sorvanne: %s%s%s%s%s%s\n", what, file ? " \"" : "", file ? file : "",
               file ? "\"" : "", reason ? ": " : "", reason ? reason : "");
}

std::string Cp932ToUtf8(const char* text) {
  static iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out;
  if (!text) return out;
  std::size_t inLeft = std::strlen(text);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text, inLeft);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text);
  char buffer[256];
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte that is not Shift-JIS, or a lead byte cut off at the end.
      out.push_back('?');
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace detail
}  // namespace platform
