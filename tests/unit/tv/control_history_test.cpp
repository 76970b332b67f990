/*
 * Tests the history buffer, which keeps a separate text list for each id, and the drop-down list
 * that a THistory control opens for its input line. The buffer tests each build their own
 * THistoryBuffer. The drop-down fixture uses the free HistoryAdd, HistoryStr and HistoryCount
 * functions, which all read and write the same history and are cleared around each test. Drop-down
 * tests queue keys and clicks on a ControlBench and look at the painted screen in Then steps while
 * the dialog runs modally. Afterwards they check the line's text and what the history recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "tv/controls/button.hpp"
#include "tv/controls/input_line.hpp"
#include "tv/dialogs/dialog.hpp"
#include "tv/history/history.hpp"
#include "tv/history/history_list.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

// Reads list id from newest to oldest, since Str index 0 is the most recent entry; the result is
// empty when the list has no entries.
std::vector<std::string> Entries(const THistoryBuffer& h, uint8_t id) {
    std::vector<std::string> out;
    for (int i = 0; i < h.Count(id); ++i) out.push_back(h.Str(id, i));
    return out;
}

TEST(HistoryBufferTest, TheMostRecentEntryComesFirst) {
    THistoryBuffer h(1024);
    h.Add(1, "a");
    h.Add(1, "b");
    h.Add(2, "x");
    EXPECT_EQ(Entries(h, 1), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Entries(h, 2), (std::vector<std::string>{"x"}));
    // Indices outside 0..Count-1 give an empty string rather than failing: list 1 has two entries,
    // so 2 is one past the end.
    EXPECT_EQ(h.Str(1, 2), "");
    EXPECT_EQ(h.Str(1, -1), "");
}

TEST(HistoryBufferTest, AnEmptyTextIsNotAdded) {
    THistoryBuffer h(1024);
    h.Add(1, "");
    EXPECT_EQ(h.Count(1), 0);
    // The refused text takes no space either.
    EXPECT_EQ(h.Used(), 0u);
}

TEST(HistoryBufferTest, AnEqualEntryMovesToTheFront) {
    THistoryBuffer h(1024);
    h.Add(1, "a");
    h.Add(1, "b");
    h.Add(1, "c");
    h.Add(1, "a");
    EXPECT_EQ(Entries(h, 1), (std::vector<std::string>{"a", "c", "b"}));
    // The same text in another list is another entry.
    h.Add(2, "a");
    // Adding "a" to list 2 made a separate entry and left list 1 with its three.
    EXPECT_EQ(h.Count(1), 3);
}

TEST(HistoryBufferTest, AFullBufferDropsTheOldestEntriesOfAnyList) {
    THistoryBuffer h(20); // each entry costs its length + 2
    h.Add(1, "aaaa");     // 6
    h.Add(2, "bbbb");     // 12
    h.Add(1, "cccc");     // 18
    h.Add(3, "dddd");     // 24: "aaaa" goes
    EXPECT_EQ(Entries(h, 1), (std::vector<std::string>{"cccc"}));
    EXPECT_EQ(h.Count(2), 1);
    // With "aaaa" dropped, the three remaining entries of 6 bytes each use 24 - 6 = 18 of the 20.
    EXPECT_EQ(h.Used(), 18u);
    h.Add(1, std::string(30, 'z')); // never fits: refused, nothing dropped
    EXPECT_EQ(h.Used(), 18u);
}

class HistoryDropDownTest : public ::testing::Test {
protected:
    HistoryDropDownTest() : dialog_(TRect(0, 0, 50, 14), "History") {
        // The free history functions keep their entries between tests, so the fixture clears them
        // on the way in and on the way out.
        ClearHistory();
        line_ = dialog_.Insert(std::make_unique<TInputLine>(TRect(3, 2, 30, 3), 40));
        // History list 9 belongs to line_; the icon takes columns 30..32, right after the line's
        // columns 3..29.
        dialog_.Insert(std::make_unique<THistory>(TRect(30, 2, 33, 3), line_, 9));
        other_ = dialog_.Insert(std::make_unique<TInputLine>(TRect(3, 4, 30, 5), 40));
        dialog_.Insert(std::make_unique<TButton>(TRect(3, 10, 13, 12), "O~K~", cmOK, bfDefault));
        dialog_.SelectNext(false);
        HistoryAdd(9, "oldest");
        HistoryAdd(9, "middle");
        HistoryAdd(9, "newest");
    }
    ~HistoryDropDownTest() override { ClearHistory(); }

    // Declared before dialog_, so the bench's application and desktop exist when the dialog is
    // built, and the dialog is destroyed before them.
    ControlBench bench_;
    TDialog dialog_;
    TInputLine* line_;
    TInputLine* other_;
};

TEST_F(HistoryDropDownTest, DownOpensTheListWithTheSecondEntryFocused) {
    line_->SetText("typed");
    bench_.Key(kbDown);
    bench_.Then([&] {
        const TPoint at = line_->MakeGlobal({0, 0});
        // The window's frame lies one row above the input line, so the
        // entries start on the input line's own row.
        EXPECT_EQ(bench_.Row(at.y).substr(static_cast<size_t>(at.x), 8), " typed  ");
        EXPECT_EQ(bench_.Row(at.y + 1).substr(static_cast<size_t>(at.x), 8), " newest ");
        EXPECT_EQ(bench_.Row(at.y + 2).substr(static_cast<size_t>(at.x), 8), " middle ");
        EXPECT_EQ(bench_.Attr(at.x, at.y + 1), 0x2F); // the focused entry
        EXPECT_EQ(bench_.Attr(at.x, at.y), 0x1F);
        // Down moves the focus from "newest" to "middle", and Enter takes that entry into the line
        // and closes the list.
        bench_.Keys({kbDown, kbEnter});
    });
    bench_.Then([&] {
        EXPECT_EQ(line_->Data, "middle");
        bench_.Key(kbEnter);
    });
    // This Enter presses the default OK button, which ends the modal run.
    EXPECT_EQ(bench_.Run(dialog_), cmOK);
    // The text typed was recorded when the list opened.
    EXPECT_EQ(HistoryStr(9, 0), "middle");
    // The four entries are oldest, middle, newest and "typed"; recording "middle" when OK was
    // pressed moved its existing entry to the front instead of adding a fifth.
    EXPECT_EQ(HistoryCount(9), 4);
}

TEST_F(HistoryDropDownTest, EscLeavesTheTextAlone) {
    line_->SetText("typed");
    // The first Esc closes the drop-down list and the second cancels the dialog.
    bench_.Keys({kbDown, kbEsc, kbEsc});
    EXPECT_EQ(bench_.Run(dialog_), cmCancel);
    EXPECT_EQ(line_->Data, "typed");
}

TEST_F(HistoryDropDownTest, AClickOnTheIconOpensAndADoubleClickChooses) {
    bench_.Then([&] {
        // The line starts at dialog column 3, so its column 28 is dialog column 31, the middle of
        // the icon.
        const TPoint icon = line_->MakeGlobal({28, 0});
        bench_.Click(icon.x, icon.y);
    });
    bench_.Then([&] {
        // With no typed text the list starts on the line's own row with "newest", so two rows down
        // is "oldest".
        const TPoint oldest = line_->MakeGlobal({2, 2});
        bench_.Click(oldest.x, oldest.y, true);
    });
    bench_.Then([&] { bench_.Key(kbEsc); });
    bench_.Run(dialog_);
    // Cancelling the dialog with Esc does not undo the text chosen from the list.
    EXPECT_EQ(line_->Data, "oldest");
}

TEST_F(HistoryDropDownTest, TheTextIsRecordedWhenTheFocusLeavesAndWhenAButtonIsPressed) {
    bench_.Keys({'o', 'n', 'e', kbTab});
    bench_.Then([&] {
        EXPECT_EQ(HistoryStr(9, 0), "one");
        // Shift-Tab returns to the line; the recorded text ends up "two", so the first letter
        // typed replaced "one" instead of appending to it.
        bench_.Keys({kbShiftTab, 't', 'w', 'o', kbEnter});
    });
    bench_.Run(dialog_);
    // Enter presses the default button, which records the line's text again.
    EXPECT_EQ(HistoryStr(9, 0), "two");
}

} // namespace
} // namespace tv::test
