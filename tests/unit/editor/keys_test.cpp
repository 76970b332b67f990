// The key tables and the conversion of key events into editor commands,
// prefix keys included.

#include "editor/editor_commands.hpp"
#include "editor/key_tables.hpp"
#include "tv/keys.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

// Sizes and end entries of the tables are pinned, so adding, dropping or reordering a binding
// fails here: table 0 runs from Ctrl+A to Ctrl+Del, tables 1 to 4 are much smaller, and table 5 is
// empty.
TEST(KeyTableTest, TablesHoldTheirBindingsInOrder) {
    EXPECT_EQ(KeyTable(0).size(), 44u);
    EXPECT_EQ(KeyTable(1).size(), 10u);
    EXPECT_EQ(KeyTable(2).size(), 9u);
    EXPECT_EQ(KeyTable(3).size(), 1u);
    EXPECT_EQ(KeyTable(4).size(), 1u);
    EXPECT_TRUE(KeyTable(5).empty());
    EXPECT_EQ(KeyTable(0).front().key, tv::kbCtrlA);
    EXPECT_EQ(KeyTable(0).back().key, tv::kbCtrlDel);
    // The prefix tables hold capital letters with scan byte 0.
    for (uint16_t t = 1; t < kKeyTableCount; ++t)
        for (const KeyBinding& b : KeyTable(t)) {
            // The bounds compare the whole 16-bit key, so any binding with a nonzero scan byte or
            // a lowercase letter fails. With scan byte 0, an entry matches whatever scan code
            // comes with the capital letter that FoldPrefixedKey produces.
            EXPECT_GE(b.key, 0x41);
            EXPECT_LE(b.key, 0x59);
        }
}

TEST(KeyTableTest, AScanByteOfZeroMatchesAnyScanCode) {
    // Enter and 0x320D carry different scan bytes, yet both give cmNewLine because the binding's
    // scan byte is 0. The keypad 4 code below does not match the left-arrow binding, and F1 has no
    // binding, so both give 0.
    EXPECT_EQ(ScanKeyTable(KeyTable(0), tv::kbEnter), cmNewLine);
    EXPECT_EQ(ScanKeyTable(KeyTable(0), 0x320D), cmNewLine);
    EXPECT_EQ(ScanKeyTable(KeyTable(0), tv::kbLeft), cmMoveCharLeft);
    EXPECT_EQ(ScanKeyTable(KeyTable(0), 0x4B34), 0); // keypad 4 typed as a digit
    EXPECT_EQ(ScanKeyTable(KeyTable(0), tv::kbF1), 0);
}

TEST(KeyTableTest, NoTableTakesCtrlF1WhichAsksForOpcodeHelp) {
    // Every table index below kKeyTableCount is checked, prefix tables included, and the index is
    // streamed so a failure names the table. Ctrl+F1 must stay a plain key event in all of them.
    for (uint16_t t = 0; t < kKeyTableCount; ++t) EXPECT_EQ(ScanKeyTable(KeyTable(t), tv::kbCtrlF1), 0) << t;
}

TEST(KeyTableTest, PrefixedKeysFoldToCapitals) {
    // The scan byte is kept and only the character is folded: Ctrl+F and f both become F, so after
    // a prefix all three spellings reach one binding. A digit is left unchanged.
    EXPECT_EQ(FoldPrefixedKey(0x2106), 0x2146); // Ctrl+F
    EXPECT_EQ(FoldPrefixedKey(0x2166), 0x2146); // f
    EXPECT_EQ(FoldPrefixedKey(0x2146), 0x2146); // F
    EXPECT_EQ(FoldPrefixedKey(0x0231), 0x0231); // digits stay
}

// What a sequence of keys ends in: the command, or the key left over.
struct KeyCase {
    // The name becomes the gtest parameter name, so it must be unique and made only of letters,
    // digits and underscores.
    const char* name;
    std::vector<tv::TEvent> keys;
    // The event kind expected after the last key. commandOrKey is compared with the command for
    // evCommand, or with the key code for evKeyDown.
    uint16_t what;
    uint16_t commandOrKey;
};

// shift sets the shift-state bits of the event. The Shift+Ins, Shift+Del and shifted keypad cases
// need them; the rest leave 0.
tv::TEvent Key(uint16_t code, uint16_t shift = 0) { return tv::TEvent::Key(code, shift); }

class ConvertEventTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ConvertEventTest, ConvertsTheLastKey) {
    const KeyCase& c = GetParam();
    auto e = MakeEditor("");
    tv::TEvent ev;
    // All keys go through one editor, so a prefix taken by an earlier key changes how the next one
    // is converted. Only the event left by the last key is checked.
    for (const tv::TEvent& k : c.keys) {
        ev = k;
        e->ConvertEvent(ev);
    }
    ASSERT_EQ(ev.what, c.what) << c.name;
    if (ev.what == tv::evCommand) {
        EXPECT_EQ(ev.message.command, c.commandOrKey) << c.name;
    }
    if (ev.what == tv::evKeyDown) {
        EXPECT_EQ(ev.keyDown.keyCode, c.commandOrKey) << c.name;
    }
    // Whether the last key matched a binding or fell through, no prefix may stay pending.
    EXPECT_EQ(e->KeyPrefix, 0) << c.name;
}

// The two prefix keys that most cases below start with.
const tv::TEvent kCtrlQ = Key(0x1011);
const tv::TEvent kCtrlK = Key(0x250B);

// Each key list ends in a command or a passed-on key. The cases cover prefixed letters in capital,
// lowercase and Ctrl form, unbound keys after a prefix, and single keys, including Shift+Tab, Esc
// and a bare keypad digit, which the editor leaves as keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConvertEventTest,
    ::testing::Values(KeyCase{"CtrlQ_F", {kCtrlQ, Key(0x2146)}, tv::evCommand, cmFind},
                      KeyCase{"CtrlQ_f", {kCtrlQ, Key(0x2166)}, tv::evCommand, cmFind},
                      KeyCase{"CtrlQ_CtrlF", {kCtrlQ, Key(0x2106)}, tv::evCommand, cmFind},
                      KeyCase{"CtrlK_D", {kCtrlK, Key(0x2064)}, tv::evCommand, tv::cmSave},
                      KeyCase{"CtrlK_S", {kCtrlK, Key(0x1F73)}, tv::evCommand, tv::cmSave},
                      KeyCase{"CtrlK_F", {kCtrlK, Key(0x2166)}, tv::evCommand, tv::cmSaveAs},
                      KeyCase{"CtrlK_B", {kCtrlK, Key(0x3062)}, tv::evCommand, cmStartSelection},
                      KeyCase{"CtrlO_I", {Key(0x180F), Key(0x1769)}, tv::evCommand, cmTabSettings},
                      KeyCase{"CtrlJ_L", {Key(0x240A), Key(0x266C)}, tv::evCommand, cmGotoLine},
                      KeyCase{"CtrlQ_Y", {kCtrlQ, Key(0x1579)}, tv::evCommand, cmDeleteToLineEnd},
                      // An unbound key after a prefix is an ordinary key: the letter is typed.
                      KeyCase{"CtrlK_X", {kCtrlK, Key(0x2D78)}, tv::evKeyDown, 0x2D78},
                      KeyCase{"CtrlK_Left", {kCtrlK, Key(tv::kbLeft)}, tv::evKeyDown, tv::kbLeft},
                      // ... and the prefix is gone for the key after it.
                      KeyCase{"CtrlK_X_F", {kCtrlK, Key(0x2D78), Key(0x2166)}, tv::evKeyDown, 0x2166},
                      KeyCase{"Enter", {Key(tv::kbEnter)}, tv::evCommand, cmNewLine},
                      KeyCase{"Backspace", {Key(tv::kbBack)}, tv::evCommand, cmDeleteCharLeft},
                      KeyCase{"Tab", {Key(tv::kbTab)}, tv::evCommand, cmTab},
                      KeyCase{"ShiftTab", {Key(tv::kbShiftTab)}, tv::evKeyDown, tv::kbShiftTab},
                      KeyCase{"Esc", {Key(tv::kbEsc)}, tv::evKeyDown, tv::kbEsc},
                      KeyCase{"CtrlU", {Key(0x1615)}, tv::evCommand, tv::cmUndo},
                      KeyCase{"CtrlBackspace", {Key(tv::kbCtrlBack)}, tv::evCommand, cmDeleteToLineStart},
                      KeyCase{"CtrlHome", {Key(tv::kbCtrlHome)}, tv::evCommand, cmCaretToViewTop},
                      KeyCase{"CtrlEnd", {Key(tv::kbCtrlEnd)}, tv::evCommand, cmCaretToViewBottom},
                      KeyCase{"CtrlPgUp", {Key(tv::kbCtrlPgUp)}, tv::evCommand, cmMoveTextStart},
                      KeyCase{"CtrlPgDn", {Key(tv::kbCtrlPgDn)}, tv::evCommand, cmMoveTextEnd},
                      KeyCase{"ShiftIns", {Key(tv::kbShiftIns, tv::kbLeftShift)}, tv::evCommand, tv::cmPaste},
                      KeyCase{"ShiftDel", {Key(tv::kbShiftDel, tv::kbLeftShift)}, tv::evCommand, tv::cmCut},
                      KeyCase{"CtrlIns", {Key(tv::kbCtrlIns)}, tv::evCommand, tv::cmCopy},
                      KeyCase{"CtrlDel", {Key(tv::kbCtrlDel)}, tv::evCommand, tv::cmClear},
                      // Shift with a keypad digit is the cursor key.
                      KeyCase{"ShiftKeypad2", {Key(0x5032, tv::kbRightShift)}, tv::evCommand, cmMoveLineDown},
                      KeyCase{"Keypad2", {Key(0x5032)}, tv::evKeyDown, 0x5032},
                      KeyCase{"Letter", {Key(0x1E61)}, tv::evKeyDown, 0x1E61}),
    [](const auto& info) { return std::string(info.param.name); });

// A prefix key turns into evNothing and KeyPrefix records 2. Ctrl+Enter has no binding in that
// table, so it passes on as a key and clears the prefix. The second Ctrl+Enter, now with no prefix
// pending, starts a prefix of its own, giving 4.
TEST_F(EditorTest, APrefixKeyIsSwallowedAndRemembered) {
    auto e = MakeEditor("");
    tv::TEvent ev = kCtrlK;
    e->ConvertEvent(ev);
    EXPECT_EQ(ev.what, tv::evNothing);
    EXPECT_EQ(e->KeyPrefix, 2);
    // Ctrl+Enter carries Ctrl+J's character: the go-to-line prefix.
    ev = Key(tv::kbCtrlEnter);
    e->ConvertEvent(ev);
    EXPECT_EQ(ev.what, tv::evKeyDown); // unbound in the Ctrl+K table
    ev = Key(tv::kbCtrlEnter);
    e->ConvertEvent(ev);
    EXPECT_EQ(e->KeyPrefix, 4);
}

// HandleEvent must leave these keys as evKeyDown for the view that owns the editor and must insert
// nothing. std::hex prints a failing code in the same hex form the tables use.
TEST_F(EditorTest, KeysTheEditorDoesNotTakePassOn) {
    auto e = MakeEditor("abc");
    for (uint16_t code : {tv::kbShiftTab, tv::kbEsc, tv::kbF1, tv::kbAltX}) {
        tv::TEvent ev = Key(code);
        e->HandleEvent(ev);
        EXPECT_EQ(ev.what, tv::evKeyDown) << std::hex << code;
    }
    EXPECT_EQ(e->Text(), "abc");
}

// This test goes through HandleEvent rather than ConvertEvent. The Ctrl+K prefix is swallowed, and
// the unbound x that follows is inserted as text.
TEST_F(EditorTest, AnUnboundLetterAfterAPrefixIsTyped) {
    auto e = MakeEditor("");
    for (tv::TEvent ev : {kCtrlK, Key(0x2D78)}) e->HandleEvent(ev);
    EXPECT_EQ(e->Text(), "x");
}

} // namespace
} // namespace kestrel::test
