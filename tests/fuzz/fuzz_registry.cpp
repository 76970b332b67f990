/*
 * Keeps the list that every Registration appends its target to in a function-local static, so
 * registrations from other files' static initializers find it already built.
 */
#include "fuzz_target.hpp"

namespace fuzz {

std::vector<Registered>& Registry() {
    static std::vector<Registered> registry;
    return registry;
}

} // namespace fuzz
