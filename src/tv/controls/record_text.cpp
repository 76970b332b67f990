/*
 * Copies text into and out of zero-terminated byte fields of a data record.
 */
#include "tv/controls/record_text.hpp"

#include <algorithm>

namespace tv {

void PutRecordText(std::span<std::byte> field, std::string_view text) {
    if (field.empty()) return;
    // One byte is kept for the zero. A 4-byte field holds 3 characters at most, and the rest of
    // the field is zeroed.
    const size_t n = std::min(text.size(), field.size() - 1);
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), std::byte{0});
}

std::string GetRecordText(std::span<const std::byte> field) {
    std::string text;
    for (std::byte b : field) {
        // Reading stops at the first zero byte, or at the field's end.
        if (b == std::byte{0}) break;
        text += static_cast<char>(b);
    }
    return text;
}

} // namespace tv
