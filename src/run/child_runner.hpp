#pragma once
// What the IDE does with the terminal while its screen is away: clear it for
// a child program, run the child and wait for a key; and running a child
// that needs no terminal while the screen stays. Tests put a runner of their
// own in place so that nothing waits for a real keyboard or writes to the
// tests' own terminal.

#include <span>
#include <string>

#include "sys/spawn_kit.hpp"

namespace kestrel {

class ChildRunner {
public:
    virtual ~ChildRunner() = default;
    // Each child starts on a clean screen with the cursor at the top left,
    // not inside the picture the previous one left.
    virtual void ClearScreen() = 0;
    virtual SpawnResult Spawn(std::span<const std::string> argv) = 0;
    virtual void WaitForKey() = 0;
    // Runs a child that needs no terminal (see sys/quiet_spawn.hpp) while the
    // application keeps the screen and the keyboard; its stop keys end the
    // child (see run/typed_keys.hpp).
    virtual SpawnResult SpawnQuietly(std::span<const std::string> argv) = 0;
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
