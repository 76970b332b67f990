// The entry point of a libFuzzer binary made of one target file.
#include "fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& r : fuzz::Registry()) r.target({data, size});
    return 0;
}
