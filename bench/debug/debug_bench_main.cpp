// The debugger's cost, on programs assembled at start: a step as the IDE
// sees it, the IDE's own share of a step, and a program's run under the
// debugger against the same run without it. Needs nasm and the build's
// kestrel-dos; says so and measures nothing without them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "debug_bench.hpp"

int main(int argc, char** argv) {
    using namespace kestrel::debug_bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) {
        std::puts("bench_debug: skipped, nasm is not installed");
        return 0;
    }
    if (::access(DosMachine().c_str(), X_OK) != 0) {
        std::printf("bench_debug: skipped, %s is missing (build the kestrel-dos target)\n", DosMachine().c_str());
        return 0;
    }
    const ScratchDirectory scratch;
    std::string error;
    if (!RegisterStepBenchmarks(scratch.Path(), error) || !RegisterListingBenchmarks(scratch.Path(), error) ||
        !RegisterRunBenchmarks(scratch.Path(), error)) {
        std::printf("bench_debug: %s\n", error.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
