#pragma once
// The character set of the machine (code page 437) as terminal text, and
// typed Unicode characters back as its bytes. The table itself lives with
// the terminal layer; the machine only sees this interface.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel::dos {

class CodePage {
public:
    virtual ~CodePage() = default;
    // The UTF-8 text of a byte's glyph (every byte has one).
    virtual std::string_view ToUtf8(uint8_t character) const = 0;
    // The byte whose glyph is this code point, if any.
    virtual std::optional<uint8_t> FromUnicode(char32_t codePoint) const = 0;
};

// Printable ASCII as itself and "?" for the rest: for tests, and for a
// machine built without the full table.
class AsciiCodePage final : public CodePage {
public:
    std::string_view ToUtf8(uint8_t character) const override;
    std::optional<uint8_t> FromUnicode(char32_t codePoint) const override;
};

} // namespace kestrel::dos
