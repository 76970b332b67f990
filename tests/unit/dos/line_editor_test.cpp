// DOS's buffered line input, one typed character at a time.

#include <gtest/gtest.h>

#include "dos/services/line_editor.hpp"

namespace kestrel::dos {
namespace {

// The line the editor holds once every key has been fed, everything the editor wrote back, and
// whether the last key fed ended the line.
struct Typed {
    std::string text;
    std::string echo;
    bool done = false;
};

// Starts a new editor with the given capacity and starting column, then feeds the keys one at a
// time and collects every echo into the same string, so a test sees the whole output in order.
Typed Type(std::string_view keys, uint8_t capacity = 20, uint8_t column = 0) {
    LineEditor editor;
    editor.Start(capacity, column);
    Typed typed;
    for (char key : keys) {
        // Each key overwrites done, so it tells only whether the final key finished the line.
        typed.done = editor.Feed(static_cast<uint8_t>(key), typed.echo) == LineEditor::Step::Done;
    }
    typed.text = editor.Text();
    return typed;
}

TEST(LineEditor, EchoesAndEndsOnEnter) {
    const Typed typed = Type("hi\r");
    EXPECT_TRUE(typed.done);
    EXPECT_EQ(typed.text, "hi");
    EXPECT_EQ(typed.echo, "hi\r");
}

TEST(LineEditor, BackspaceRubsOutAsManyColumnsAsTheEchoTook) {
    EXPECT_EQ(Type("ab\x08").echo, "ab\b \b");
    EXPECT_EQ(Type("a\x01\x08").echo, "a^A\b \b\b \b");              // a control character shows as ^A
    // Starting at column 3, "ab" ends at column 5, so the tab echoes three spaces to reach column
    // 8 and its backspace needs three rub-outs.
    EXPECT_EQ(Type("ab\t\x08", 20, 3).echo, "ab   \b \b\b \b\b \b"); // the tab reached column 8
    // Backspace on an empty line has nothing to rub out and echoes nothing.
    EXPECT_EQ(Type("\x08").echo, "");
}

TEST(LineEditor, EscapeStartsTheLineAgain) {
    const Typed typed = Type("abc\x1b"
                             "d",
                             20, 2);
    EXPECT_EQ(typed.text, "d");
    // Escape echoes a backslash, moves to a new line and pads with two spaces back to starting
    // column 2 before the retyped "d".
    EXPECT_EQ(typed.echo, "abc\\\r\n  d");
}

TEST(LineEditor, FullLineBeeps) {
    const Typed typed = Type("abcd\r", 2);
    EXPECT_EQ(typed.text, "ab");
    // With capacity 2, 'c' and 'd' are each refused with a bell and kept out of the text, while
    // Enter still ends the line.
    EXPECT_EQ(typed.echo, "ab\a\a\r");
}

} // namespace
} // namespace kestrel::dos
