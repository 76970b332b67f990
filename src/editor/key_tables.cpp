/*
 * Defines the main key table and the four prefix tables as constant arrays, and lets a caller look
 * them up by number. A lookup in table 0 with ScanKeyTable gives either a command or
 * kPrefixCommand + n. In the second case the next key goes through FoldPrefixedKey and is then
 * looked up in table n.
 */
#include "editor/key_tables.hpp"

#include <array>

#include "editor/editor_commands.hpp"
#include "tv/keys.hpp"
#include "util/letter_case.hpp"

namespace kestrel {
namespace {

// Prefix(2) is 0xFF00 + 2 = 0xFF02. The number must be the table's position in kKeyTables.
constexpr uint16_t Prefix(uint16_t table) { return static_cast<uint16_t>(kPrefixCommand + table); }
// Letter('A') is 0x0041. Its scan byte is 0, so the binding matches that character under any scan
// code.
constexpr uint16_t Letter(char c) { return static_cast<uint16_t>(c); }

// ScanKeyTable returns the first match, so an earlier binding wins over a later one for the same
// key.
constexpr std::array<KeyBinding, 44> kMainTable{{
    {tv::kbCtrlA, cmMoveWordLeft},
    {tv::kbCtrlC, cmMovePageDown},
    {tv::kbCtrlD, cmMoveCharRight},
    {tv::kbCtrlE, cmMoveLineUp},
    {tv::kbCtrlF, cmMoveWordRight},
    {tv::kbCtrlG, cmDeleteCharRight},
    {tv::kbCtrlH, cmDeleteCharLeft},
    {tv::kbCtrlI, cmTab},
    {tv::kbCtrlJ, Prefix(4)},
    {tv::kbCtrlK, Prefix(2)},
    {tv::kbCtrlL, cmSearchAgain},
    {tv::kbCtrlM, cmNewLine},
    {tv::kbCtrlO, Prefix(3)},
    {tv::kbCtrlQ, Prefix(1)},
    {tv::kbCtrlR, cmMovePageUp},
    {tv::kbCtrlS, cmMoveCharLeft},
    {tv::kbCtrlT, cmDeleteWord},
    {tv::kbCtrlU, tv::cmUndo},
    {tv::kbCtrlV, cmToggleOverwrite},
    {tv::kbCtrlW, cmScrollUp},
    {tv::kbCtrlX, cmMoveLineDown},
    {tv::kbCtrlY, cmDeleteLine},
    {tv::kbCtrlZ, cmScrollDown},
    {tv::kbLeft, cmMoveCharLeft},
    {tv::kbRight, cmMoveCharRight},
    {tv::kbCtrlLeft, cmMoveWordLeft},
    {tv::kbCtrlRight, cmMoveWordRight},
    {tv::kbHome, cmMoveLineStart},
    {tv::kbEnd, cmMoveLineEnd},
    {tv::kbCtrlHome, cmCaretToViewTop},
    {tv::kbCtrlEnd, cmCaretToViewBottom},
    {tv::kbUp, cmMoveLineUp},
    {tv::kbDown, cmMoveLineDown},
    {tv::kbPgUp, cmMovePageUp},
    {tv::kbPgDn, cmMovePageDown},
    {tv::kbCtrlPgUp, cmMoveTextStart},
    {tv::kbCtrlPgDn, cmMoveTextEnd},
    {tv::kbIns, cmToggleOverwrite},
    {tv::kbDel, cmDeleteCharRight},
    {tv::kbCtrlBack, cmDeleteToLineStart},
    {tv::kbShiftIns, tv::cmPaste},
    {tv::kbShiftDel, tv::cmCut},
    {tv::kbCtrlIns, tv::cmCopy},
    {tv::kbCtrlDel, tv::cmClear},
}};

// The prefix tables hold only capital letters, since FoldPrefixedKey turns Ctrl+letter and a small
// letter into the capital before the lookup.
constexpr std::array<KeyBinding, 10> kCtrlQTable{{
    {Letter('A'), cmReplace},
    {Letter('C'), cmMoveTextEnd},
    {Letter('D'), cmMoveLineEnd},
    {Letter('F'), cmFind},
    {Letter('H'), cmDeleteToLineStart},
    {Letter('I'), cmToggleAutoIndent},
    {Letter('L'), tv::cmUndo},
    {Letter('R'), cmMoveTextStart},
    {Letter('S'), cmMoveLineStart},
    {Letter('Y'), cmDeleteToLineEnd},
}};

constexpr std::array<KeyBinding, 9> kCtrlKTable{{
    {Letter('B'), cmStartSelection},
    {Letter('C'), tv::cmPaste},
    {Letter('D'), tv::cmSave},
    {Letter('F'), tv::cmSaveAs},
    {Letter('H'), cmHideSelection},
    {Letter('K'), tv::cmCopy},
    {Letter('S'), tv::cmSave},
    {Letter('T'), cmCopyWord},
    {Letter('Y'), tv::cmCut},
}};

constexpr std::array<KeyBinding, 1> kCtrlOTable{{{Letter('I'), cmTabSettings}}};

constexpr std::array<KeyBinding, 1> kCtrlJTable{{{Letter('L'), cmGotoLine}}};

// A table's position here is the number that Prefix(n) and KeyTable(index) use, so reordering the
// tables breaks the prefix bindings.
constexpr std::array<std::span<const KeyBinding>, kKeyTableCount> kKeyTables{kMainTable, kCtrlQTable, kCtrlKTable,
                                                                             kCtrlOTable, kCtrlJTable};

} // namespace

// An index past the last table gives an empty span, which ScanKeyTable answers with 0.
std::span<const KeyBinding> KeyTable(uint16_t index) {
    return index < kKeyTables.size() ? kKeyTables[index] : std::span<const KeyBinding>{};
}

uint16_t ScanKeyTable(std::span<const KeyBinding> table, uint16_t keyCode) {
    for (const KeyBinding& b : table) {
        // The character bytes must always be equal. A binding's scan byte must be equal too,
        // unless it is 0. For example, binding 0x0041 matches keyCode 0x1E41.
        const bool charMatches = (b.key & 0x00FF) == (keyCode & 0x00FF);
        const bool scanMatches = (b.key & 0xFF00) == 0 || (b.key & 0xFF00) == (keyCode & 0xFF00);
        if (charMatches && scanMatches) return b.command;
    }
    // A result of 0 means no binding matched.
    return 0;
}

uint16_t FoldPrefixedKey(uint16_t keyCode) {
    uint16_t c = keyCode & 0x00FF;
    // Control codes 0x01 to 0x1A become capitals by adding 0x40, so 0x11 (Ctrl+Q) becomes 0x51
    // ('Q'). Any other character is upper-cased.
    if (c >= 0x01 && c <= 0x1A)
        c = static_cast<uint16_t>(c + 0x40);
    else
        c = static_cast<uint8_t>(UpCase(static_cast<char>(c)));
    // The scan byte is kept, which still matches the prefix tables' zero scan bytes.
    return static_cast<uint16_t>((keyCode & 0xFF00) | c);
}

} // namespace kestrel
