#include "util/letter_case.hpp"

#include <algorithm>

namespace kestrel {

std::string UpperCase(std::string_view text)
{
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), UpCase);
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), LoCase);
    return result;
}

} // namespace kestrel
