// The entry point of the IDE's benchmarks (one executable for bench/ide).

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
