#pragma once
// One entry of a directory listing as the file dialog shows it.

#include <cstdint>
#include <ctime>
#include <string>

namespace tv {

struct TSearchRec {
    std::string Name;
    bool Directory = false;
    std::uintmax_t Size = 0;
    std::time_t Time = 0; // last modification
};

} // namespace tv
