#pragma once
// Decoding one UTF-8 character at a time, so a reader of terminal bytes can
// tell a character that is still arriving from one that is malformed.

#include <cstddef>
#include <string_view>

namespace term {

struct Utf8Step {
    enum class Status { Complete, Incomplete, Invalid } status = Status::Invalid;
    char32_t codePoint = 0;
    // Bytes taken: the character's length when Complete, 1 when Invalid (skip
    // the bad byte and resynchronise), 0 when Incomplete.
    size_t length = 0;
};

// Decodes the character at the start of bytes (which must not be empty).
Utf8Step DecodeUtf8(std::string_view bytes);

} // namespace term
