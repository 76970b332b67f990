#pragma once
// Case folding of the program's single-byte strings: only the ASCII letters
// change; every other byte, including those above 127, stays as it is.

#include <string>
#include <string_view>

namespace kestrel {

constexpr char UpCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr char LoCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Compares without regard to letter case; texts that differ only in case
// then compare by their bytes, so the order is total.
int CompareFolded(std::string_view a, std::string_view b);
bool StartsWithFolded(std::string_view text, std::string_view prefix);

} // namespace kestrel
