#pragma once
// The editor's five key tables: the main one and the four reached through
// the prefix keys Ctrl+Q, Ctrl+K, Ctrl+O and Ctrl+J.

#include <cstdint>
#include <span>

namespace kestrel {

struct KeyBinding {
    // Scan code << 8 | character; a scan byte of 0 matches any scan code.
    uint16_t key;
    // A command, or kPrefixCommand + n to look the next key up in table n.
    uint16_t command;
};

inline constexpr uint16_t kPrefixCommand = 0xFF00;
inline constexpr uint16_t kKeyTableCount = 5;

// Table 0 is the main table; 1 Ctrl+Q, 2 Ctrl+K, 3 Ctrl+O, 4 Ctrl+J.
std::span<const KeyBinding> KeyTable(uint16_t index);

// The command of the first binding that matches the key, or 0.
uint16_t ScanKeyTable(std::span<const KeyBinding> table, uint16_t keyCode);

// After a prefix key, Ctrl+letter and both cases of a letter are the same key:
// the capital letter.
uint16_t FoldPrefixedKey(uint16_t keyCode);

} // namespace kestrel
