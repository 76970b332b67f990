#pragma once
// The word a help look-up takes from a line: a run of letters and digits.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel {

// The run of letters and digits that column lies in, else the one that ends
// just before it (the caret right after a word); empty when there is none.
std::string WordAt(std::string_view line, std::size_t column);

} // namespace kestrel
