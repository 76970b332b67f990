// A note drawn over streamed text and taken away again, read back through a
// terminal emulator: the text and the cursor are where they were.

#include <gtest/gtest.h>

#include "dos/console/terminal_note.hpp"
#include "support/terminal/virtual_terminal.hpp"

namespace kestrel::dos::test {
namespace {

using harness::VirtualTerminal;

struct NoteCase {
    const char* name;
    const char* before; // the streamed text so far
    int cursorRow;      // where it leaves the cursor
    int noteRow;        // where the note shows
    const char* firstRow;
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class TerminalNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(TerminalNoteTest, ShowsBelowTheCursorAndLeavesTheTextAsItWas) {
    const NoteCase& c = GetParam();
    VirtualTerminal terminal(20, 3);
    terminal.Write(c.before);
    const int column = terminal.CursorColumn();

    terminal.Write(terminal_note::ShowBelowCursor("a note that is longer than the screen", 20));
    EXPECT_EQ(terminal.RowTrimmed(c.noteRow), "a note that is long");
    EXPECT_EQ(terminal.CursorRow(), c.cursorRow);
    EXPECT_EQ(terminal.CursorColumn(), column);

    terminal.Write(terminal_note::HideBelowCursor());
    EXPECT_EQ(terminal.RowTrimmed(c.noteRow), "");
    EXPECT_EQ(terminal.CursorRow(), c.cursorRow);
    EXPECT_EQ(terminal.CursorColumn(), column);
    EXPECT_EQ(terminal.RowTrimmed(0), c.firstRow);

    terminal.Write("!"); // the program's next output lands where it would have
    EXPECT_EQ(terminal.RowTrimmed(c.cursorRow).back(), '!');
}

INSTANTIATE_TEST_SUITE_P(Positions, TerminalNoteTest,
                         testing::Values(NoteCase{"MidScreen", "one", 0, 1, "one"},
                                         NoteCase{"LastRowScrollsUp", "one\r\ntwo\r\nthree", 1, 2, "two"}),
                         [](const testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

TEST(TerminalNoteOverPictureTest, CoversTheRowAndPutsTheCursorBack) {
    VirtualTerminal terminal(20, 3);
    terminal.Write("\x1b[1;1Habc\x1b[3;1Hbottom\x1b[1;2H");
    terminal.Write(terminal_note::ShowOnRow("stop", 2, 20));
    EXPECT_EQ(terminal.RowTrimmed(2), "stop");
    EXPECT_EQ(terminal.RowTrimmed(0), "abc");
    EXPECT_EQ(terminal.CursorRow(), 0);
    EXPECT_EQ(terminal.CursorColumn(), 1);
}

} // namespace
} // namespace kestrel::dos::test
