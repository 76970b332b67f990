#pragma once
// A monkey run: the whole application on the headless screen, driven by a
// long seeded stream of random keys, mouse events, pastes and resizes, with
// the shared bookkeeping checked after each. Commands that would end the
// program or start another one are refused, and a modal view that random
// input keeps open too long is closed. Shared by the monkey test and the
// kestrel-monkey tool.

#include <cstdint>
#include <string>

namespace kestrel::monkey {

struct MonkeyOptions {
    std::uint32_t seed = 1;
    long events = 2000;
    // The directory that holds KESTREL.RES (the build's program directory).
    std::string resourceDir;
    // Each event is described on standard error as it is sent.
    bool trace = false;
};

struct MonkeyReport {
    bool passed = true;
    // What went wrong, with the seed and the event's index.
    std::string failure;
    // The screen as it was then, row by row.
    std::string screen;
    long eventsSent = 0;
    // The most windows that were open at once (the hidden clipboard's included).
    int mostWindows = 0;
    double seconds = 0;
};

MonkeyReport RunMonkey(const MonkeyOptions& options);

} // namespace kestrel::monkey
