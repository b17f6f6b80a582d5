// The benchmark binary: every benchmark in one run, frames first. With
// "--child MODE FD" it is instead one fresh start of the game for the
// start-up or whole-game benchmark that spawned it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_support.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return bench::RunChild(argc, argv);
  bench::RegisterFrameBenchmarks();
  bench::RegisterLoadBenchmarks();
  bench::RegisterGameBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
