// The benchmark binary: every benchmark in one run, frames first. With
// "--startup-child BACKEND FD" it is instead one start of the game, timed
// by the start-up benchmark that spawned it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_support.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--startup-child") == 0)
    return bench::RunStartUpChild(argc, argv);
  bench::RegisterFrameBenchmarks();
  bench::RegisterLoadBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
