#pragma once
// Test parameters printed as plain ASCII, so that the names of
// parameterised tests stay readable: blanks and bytes that are not printable
// are shown as \xNN.

#include <cstdio>
#include <string>
#include <string_view>

namespace kestrel::testing {

inline std::string Printable(std::string_view text) {
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 127 && c != '"' && c != '\\') {
            result += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        }
    }
    return result + "\"";
}

} // namespace kestrel::testing
