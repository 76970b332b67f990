/*
 * Accepts a name of 1 to kMaxNameLength characters, each printable ASCII other than space. Bytes
 * of 0x7F and above are refused whether char is signed or not.
 */
#include "tv/resources/resource_format.hpp"

#include <algorithm>

namespace tv::resource_format {

bool IsValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           std::ranges::all_of(name, [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace tv::resource_format
