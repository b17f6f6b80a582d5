// The run: options into a headless configuration, then the game's own WinMain.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "player/player.h"
#include "shell/shell.h"
#include "sim.h"

namespace sim {

platform::HeadlessConfig MakeConfig(const Options& options, std::ostream& out) {
  platform::HeadlessConfig config;
  config.closeAfterPasses = options.frames;
  config.seed = options.seed;
  config.screenshots = options.screenshots;
  config.logCalls = options.logCalls;
  if (options.logCalls) {
    config.logFirstPass = options.callsFirst;
    config.logLastPass = options.callsLast;
  }
  // The callbacks outlive this call; they share one copy of the options.
  auto shared = std::make_shared<const Options>(options);
  if (!shared->keys.empty())
    config.keys = [shared](int pass, std::uint8_t* keys) { FillKeys(shared->keys, pass, keys); };
  std::ostream* sink = &out;
  config.afterPass = [shared, sink](int pass) {
    const Options& o = *shared;
    if (o.logCalls) FlushCalls(o, *sink);
    if (o.dump.Contains(pass)) WriteLine(*sink, DumpState(pass, {o.noBullets, o.noEnemies}));
    // After the dump, so a dump still shows the life a hit took.
    if (o.keepLives >= 0 && lives < o.keepLives) lives = o.keepLives;
  };
  return config;
}

}  // namespace sim

int RunSim(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sim::Options options;
  std::string error;
  if (!sim::ParseOptions(args, options, error)) {
    std::cerr << "sorvanne-sim: " << error << "\n" << sim::Usage();
    return sim::UsageExit;
  }
  if (options.help) {
    std::cout << sim::Usage();
    return 0;
  }
  if (chdir(options.dataDir.c_str()) != 0) {
    std::cerr << "sorvanne-sim: cannot enter the data folder \"" << options.dataDir
              << "\": " << std::strerror(errno) << "\n";
    return sim::UsageExit;
  }
  std::ios::sync_with_stdio(false);
  platform::UseHeadless(sim::MakeConfig(options, std::cout));
  int result = WinMain();
  if (options.logCalls) sim::FlushCalls(options, std::cout);
  std::cout.flush();
  // A screenshot asked for and not written fails the run, as a bad option does.
  if (platform::FailedScreenshots() > 0) return sim::UsageExit;
  return result;
}
