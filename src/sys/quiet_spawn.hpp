#pragma once
// Running a child that needs no terminal (the assembler behind its batch
// file) while the caller keeps the screen and the keyboard. The child reads
// /dev/null and writes there, so nothing it or its shell prints can reach
// the caller's screen; it runs in a process group of its own, which is how
// it is stopped, grandchildren and all. The terminal is not touched: it stays
// in the caller's mode, and what is typed meanwhile is the caller's to read.

#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "sys/spawn_kit.hpp"

namespace kestrel {

// What the caller found in what was typed.
enum class TypedKeys {
    Kept,   // nothing for the child: the caller keeps the keys for later
    Stop,   // the stop key: end the child
    Ending, // the caller is to end (its terminal is gone): end the child as SpawnAndWait would
};

struct QuietWatch {
    // Readable once the caller is asked to end: the child is ended as
    // SpawnAndWait ends it (SIGHUP and SIGTERM, SIGKILL after a grace time),
    // and the result is cut short.
    int endRequestFd = -1;
    // Watched when not -1: readable when something was typed, and then
    // readKeys reads it.
    int keyboardFd = -1;
    std::function<TypedKeys()> readKeys;
};

// How long a stopped child may take to end before it is killed.
inline constexpr auto kStopGrace = std::chrono::seconds(1);

// Runs argv[0] (a path used as it stands) with argv as its arguments and
// waits until it ends. A stop asked for by readKeys ends its process group
// with SIGTERM, then SIGKILL after kStopGrace, and marks the result stopped.
SpawnResult SpawnQuietly(std::span<const std::string> argv, const QuietWatch& watch = {});

} // namespace kestrel
