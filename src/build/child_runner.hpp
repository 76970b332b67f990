#pragma once
// The two things the IDE does with the terminal while its screen is away:
// run a child program and wait for a key. Tests put a runner of their own in
// place so that nothing waits for a real keyboard.

#include <span>
#include <string>

#include "sys/spawn_kit.hpp"

namespace kestrel {

class ChildRunner {
public:
    virtual ~ChildRunner() = default;
    virtual SpawnResult Spawn(std::span<const std::string> argv) = 0;
    virtual void WaitForKey() = 0;
};

// The runner in use: the spawning kit and the terminal's keyboard, unless a
// test replaced it.
ChildRunner& CurrentChildRunner();

// Puts a runner in place for the length of a scope.
class ScopedChildRunner {
public:
    explicit ScopedChildRunner(ChildRunner& runner);
    ~ScopedChildRunner();
    ScopedChildRunner(const ScopedChildRunner&) = delete;
    ScopedChildRunner& operator=(const ScopedChildRunner&) = delete;

private:
    ChildRunner* previous_;
};

} // namespace kestrel
