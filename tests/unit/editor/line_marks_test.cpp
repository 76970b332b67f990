// The debugger's line marks: toggling, and following the text through edits
// made by the editor itself.

#include <cstring>

#include "editor/line_marks.hpp"
#include "editor/source_editor.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

struct FollowCase {
    const char* name;
    int line;
    bool atLineStart;
    int removed;
    int added;
    std::set<int> after; // of breakpoints on lines 2, 4 and 6
};

class LineMarksFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(LineMarksFollow, MovesAndDropsBreakpoints) {
    const FollowCase& c = GetParam();
    LineMarks marks;
    for (const int line : {2, 4, 6}) marks.ToggleBreakpoint(line);
    marks.LinesChanged(c.line, c.atLineStart, c.removed, c.added);
    EXPECT_EQ(marks.Breakpoints(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Edits, LineMarksFollow,
                         ::testing::Values(FollowCase{"LineBreakInsideAMarkedLineKeepsIt", 4, false, 0, 1, {2, 4, 7}},
                                           FollowCase{"LineBreakAtTheStartPushesIt", 4, true, 0, 1, {2, 5, 7}},
                                           FollowCase{"PasteOfThreeLinesAbove", 1, false, 0, 3, {5, 7, 9}},
                                           FollowCase{"EditBelowChangesNothing", 6, false, 0, 2, {2, 4, 6}},
                                           FollowCase{"WholeLineDeletedDropsItsMark", 4, true, 1, 0, {2, 5}},
                                           FollowCase{"JoinWithTheNextLineDropsTheJoinedMark", 3, false, 1, 0, {2, 5}},
                                           FollowCase{"BlockReplacedByOneLine", 1, false, 4, 1, {3}},
                                           FollowCase{
                                               "ReplacementInsideALineChangesNothing", 4, false, 0, 0, {2, 4, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineMarks, TheExecutionLineWinsAndFollowsToo) {
    LineMarks marks;
    EXPECT_TRUE(marks.ToggleBreakpoint(3));
    marks.SetExecution(3);
    EXPECT_EQ(marks.At(3), LineMark::Execution);
    EXPECT_EQ(marks.At(2), LineMark::None);
    marks.LinesChanged(0, true, 0, 2);
    EXPECT_EQ(marks.Execution(), 5);
    EXPECT_EQ(marks.At(5), LineMark::Execution);
    marks.SetExecution(std::nullopt);
    EXPECT_EQ(marks.At(5), LineMark::Breakpoint);
    EXPECT_FALSE(marks.ToggleBreakpoint(5));
    EXPECT_TRUE(marks.Empty());
}

// The source editor holding `text` (lines ended by CR LF), caret at `caret`.
std::unique_ptr<TSourceEditor> MakeSourceEditor(std::string_view text, uint16_t caret) {
    auto e = std::make_unique<TSourceEditor>(SmallView(), nullptr, nullptr, nullptr, "");
    EXPECT_TRUE(e->SetBufCapacity(static_cast<uint16_t>(text.size())));
    std::memcpy(e->TextBuf.data() + e->BufCapacity - text.size(), text.data(), text.size());
    e->SetTextLen(static_cast<uint16_t>(text.size()));
    e->SetSelection(caret, caret, false);
    return e;
}

TEST_F(EditorTest, BreakpointsStayOnTheirTextThroughTheEditorsEdits) {
    const std::string text = "a\r\nb\r\nc\r\nd\r\n";
    // The caret on line 2 ("c"), which gets a breakpoint.
    auto e = MakeSourceEditor(text, 6);
    ASSERT_EQ(e->CaretPos.y, 2);
    EXPECT_TRUE(e->ToggleBreakpoint());
    // Two lines typed at the start of line 1 push line 2's mark to 4.
    e->SetSelection(3, 3, false);
    ASSERT_TRUE(e->InsertText("x\r\ny\r\n", false));
    EXPECT_EQ(e->Marks().Breakpoints(), std::set<int>{4});
    EXPECT_EQ(e->TextRange(e->LineStartOf(12), e->LineStartOf(12) + 1), "c");
    // Deleting them again brings it back; undo follows the same way.
    e->Undo();
    EXPECT_EQ(e->Marks().Breakpoints(), std::set<int>{2});
    // Deleting the marked line itself drops the mark.
    e->SetSelection(6, 9, false);
    e->DeleteSelection();
    EXPECT_TRUE(e->Marks().Breakpoints().empty());
}

} // namespace
} // namespace kestrel::test
