#pragma once
// A fuzz target: a function that must survive any bytes. Each target file
// registers one; built with clang and KESTREL_FUZZ=ON each becomes a
// libFuzzer binary, otherwise the smoke test feeds every target a fixed set
// of seeded random and mutated inputs on every test run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Target = void (*)(std::span<const uint8_t> data);

// How many generated inputs the smoke test gives a target that does not ask
// for fewer (a target whose every input runs a whole machine does).
inline constexpr int kDefaultSmokeInputs = 20000;

struct Registered {
    std::string name;
    Target target;
    std::vector<std::string> seeds; // well-formed inputs to mutate from
    int smokeInputs = kDefaultSmokeInputs;
};

std::vector<Registered>& Registry();

struct Registration {
    Registration(std::string name, Target target, std::vector<std::string> seeds = {},
                 int smokeInputs = kDefaultSmokeInputs) {
        Registry().push_back({std::move(name), target, std::move(seeds), smokeInputs});
    }
};

// A broken promise is a crash, so that libFuzzer and the smoke test both
// stop on it.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

} // namespace fuzz
