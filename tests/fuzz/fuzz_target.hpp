#pragma once
// A fuzz target: a function that must survive any bytes. Each target file
// registers one; built with clang and KESTREL_FUZZ=ON each becomes a
// libFuzzer binary, otherwise the smoke test feeds every target a fixed set
// of seeded random and mutated inputs on every test run.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Target = void (*)(std::span<const uint8_t> data);

struct Registered {
    std::string name;
    Target target;
    std::vector<std::string> seeds; // well-formed inputs to mutate from
};

std::vector<Registered>& Registry();

struct Registration {
    Registration(std::string name, Target target, std::vector<std::string> seeds = {}) {
        Registry().push_back({std::move(name), target, std::move(seeds)});
    }
};

} // namespace fuzz
