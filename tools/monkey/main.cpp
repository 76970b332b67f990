// kestrel-monkey: runs the application on a headless screen under seeded
// random input and checks its bookkeeping after every event.
//   kestrel-monkey [--seed N] [--events M] [--trace]
// Exit status 0 when the run passed, 1 when a check failed (the seed and
// the event are printed), 2 for a bad command line.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "monkey_driver.hpp"

namespace {

bool ReadNumber(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv) {
    kestrel::monkey::MonkeyOptions options;
    options.resourceDir = KESTREL_PROGRAM_DIR;
    options.events = 100000;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long value = 0;
        if (arg == "--trace") {
            options.trace = true;
        } else if ((arg == "--seed" || arg == "--events") && i + 1 < argc && ReadNumber(argv[i + 1], value)) {
            if (arg == "--seed")
                options.seed = static_cast<std::uint32_t>(value);
            else
                options.events = value;
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--seed N] [--events M] [--trace]\n", argv[0]);
            return 2;
        }
    }
    if (const char* dir = std::getenv("KESTREL_PROGRAM_DIR")) options.resourceDir = dir;
    std::fprintf(stderr, "monkey: seed %u, %ld events\n", options.seed, options.events);
    const kestrel::monkey::MonkeyReport report = kestrel::monkey::RunMonkey(options);
    std::fprintf(stderr, "monkey: %ld events in %.1f s (%.0f events/s), at most %d windows open\n", report.eventsSent,
                 report.seconds, report.seconds > 0 ? static_cast<double>(report.eventsSent) / report.seconds : 0.0,
                 report.mostWindows);
    if (!report.passed) {
        std::fprintf(stderr, "monkey: FAILED: %s\n%s", report.failure.c_str(), report.screen.c_str());
        return 1;
    }
    return 0;
}
