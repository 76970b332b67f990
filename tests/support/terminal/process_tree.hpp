#pragma once
// The processes a program started, read from /proc: what a test needs to see
// that no child outlived the program, and to clean up after one that did.

#include <sys/types.h>

#include <vector>

namespace harness {

// Every living descendant of pid (children first, then theirs).
std::vector<pid_t> DescendantsOf(pid_t pid);

// Whether pid is a process that has not ended (a zombie has).
bool ProcessAlive(pid_t pid);

} // namespace harness
