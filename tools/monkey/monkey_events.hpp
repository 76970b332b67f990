#pragma once
// The random input of a monkey run, as a user could give it: typing,
// editing and function keys, Alt+letters for the menus, clicks, drags and
// the wheel anywhere on the screen, pastes, and terminal resizes from tiny
// to large. Keys that quit are never chosen; typed text holds no path
// separators or dots, so file dialogs stay in the run's own directory.

#include <cstdint>
#include <random>
#include <string>

#include "tv/term/headless_screen.hpp"

namespace kestrel::monkey {

class MonkeyEvents {
public:
    explicit MonkeyEvents(std::uint32_t seed) : rng_(seed) {}

    // Queues the next event on the screen; answers what it was.
    std::string Next(tv::THeadlessScreen& screen);
    // A number from 0 to n - 1, from the same sequence.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

private:
    std::string TypeCharacter(tv::THeadlessScreen& screen);
    std::string PressEditingKey(tv::THeadlessScreen& screen);
    std::string PressFunctionKey(tv::THeadlessScreen& screen);
    std::string PressAltLetter(tv::THeadlessScreen& screen);
    std::string UseMouse(tv::THeadlessScreen& screen);
    std::string Paste(tv::THeadlessScreen& screen);
    std::string Resize(tv::THeadlessScreen& screen);

    std::mt19937 rng_;
};

} // namespace kestrel::monkey
