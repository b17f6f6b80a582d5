// Runs sorvanne-sim for scenario tests and hands back what it printed.
//
//   SimRun run = RunSimBinary({"--frames", "60", "--dump", "50"});
//   ASSERT_EQ(run.exitCode, 0) << run.errors;
//   const nlohmann::json* d = run.Dump(50);        // the dump after pass 50, or null
//   auto sounds = run.Calls("StartSound");          // every printed StartSound call
//
// With a key script (written to a temp file and passed as --keys):
//   SimRun run = RunSimBinary({"--frames", "300", "--dump", "every:10"}, "100 101 Enter\n");
//
// Each stdout line is parsed as JSON; a line that is not JSON is kept in
// `lines` as a discarded value (is_discarded()) and in `rawLines` as text.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct SimRun {
  // The process's exit status as the shell sees it: WinMain's -1 reads 255,
  // bad usage 2. A run killed by a signal gives minus the signal number.
  int exitCode = -1;
  // The most memory the process held at once (its peak resident set), in KB.
  long peakMemoryKb = 0;
  std::vector<std::string> rawLines;
  std::vector<nlohmann::json> lines;
  std::string errors;  // everything written to stderr

  // The state dump printed after `pass`, or null if there is none.
  const nlohmann::json* Dump(int pass) const {
    for (const auto& j : lines)
      if (IsDump(j) && j["pass"] == pass) return &j;
    return nullptr;
  }
  // Every state dump, in pass order.
  std::vector<nlohmann::json> Dumps() const {
    std::vector<nlohmann::json> out;
    for (const auto& j : lines)
      if (IsDump(j)) out.push_back(j);
    return out;
  }
  // Every printed platform call named `op` (all of them for ""), in call order.
  std::vector<nlohmann::json> Calls(const std::string& op = "") const {
    std::vector<nlohmann::json> out;
    for (const auto& j : lines)
      if (IsCall(j) && (op.empty() || j["op"] == op)) out.push_back(j);
    return out;
  }

  static bool IsCall(const nlohmann::json& j) { return j.is_object() && j.contains("op"); }
  static bool IsDump(const nlohmann::json& j) {
    return j.is_object() && !j.contains("op") && j.contains("pass");
  }
};

namespace sim_runner_detail {

// A fresh empty file in the temp folder; its path.
inline std::string TempFile(const char* stem) {
  std::string path = (std::filesystem::temp_directory_path() / stem).string() + ".XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  return path;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace sim_runner_detail

// Runs the sim binary with `args`; a non-empty `keyScript` is written to a
// temp file and passed as "--keys FILE". A non-zero `addressSpaceLimit` bounds
// the process's address space in bytes, as `prlimit --as` does. Output goes
// through temp files, so long runs cannot block on a full pipe.
inline SimRun RunSimBinary(std::vector<std::string> args, const std::string& keyScript = "",
                           std::uint64_t addressSpaceLimit = 0) {
  namespace d = sim_runner_detail;
  SimRun run;
  std::string keysPath;
  if (!keyScript.empty()) {
    keysPath = d::TempFile("sorvanne-keys");
    std::ofstream(keysPath, std::ios::binary) << keyScript;
    args.push_back("--keys");
    args.push_back(keysPath);
  }
  std::string outPath = d::TempFile("sorvanne-sim-out");
  std::string errPath = d::TempFile("sorvanne-sim-err");

  std::vector<std::string> argvText;
  argvText.push_back(SORVANNE_SIM);
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
    int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    if (addressSpaceLimit > 0) {
      const rlimit limit{addressSpaceLimit, addressSpaceLimit};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0) {
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakMemoryKb = usage.ru_maxrss;
    if (WIFEXITED(status))
      run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      run.exitCode = -WTERMSIG(status);
  }

  std::istringstream out(d::ReadWhole(outPath));
  for (std::string line; std::getline(out, line);) {
    run.rawLines.push_back(line);
    run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  run.errors = d::ReadWhole(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  if (!keysPath.empty()) std::filesystem::remove(keysPath);
  return run;
}
