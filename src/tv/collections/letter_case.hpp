#pragma once
// Letter case for the framework's texts: only the ASCII letters have a case;
// every other byte (the upper half of the code page included) stays as is.

#include <string>
#include <string_view>

namespace tv {

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// Compares without regard to letter case; texts that differ only in case
// then compare by their bytes, so the order is total.
int CompareFolded(std::string_view a, std::string_view b);
bool StartsWithFolded(std::string_view text, std::string_view prefix);

} // namespace tv
