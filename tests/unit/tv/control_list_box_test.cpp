/*
 * Tests TListBox keyboard and mouse navigation, its drawing and its link to a scroll bar. It also
 * tests the type-ahead search of TSortedListBox and the order that TStringCollection keeps. The
 * keyboard cases run a dialog holding a 20-item list and confirm with Enter. They then compare the
 * focused item read through GetData, the list's top item and the scroll bar's value. Mouse and
 * drawing tests queue steps that inspect the painted screen during the modal run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/collections/string_collection.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/list_box.hpp"
#include "tv/controls/scroll_bar.hpp"
#include "tv/controls/sorted_list_box.hpp"
#include "tv/dialogs/dialog.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

// Builds "item 0" to "item n-1", so each item's text names its index.
std::vector<std::string> Numbers(int n) {
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back("item " + std::to_string(i));
    return items;
}

// A one-column list of 20 items, 5 rows high, with its vertical scroll bar.
struct ListDialog {
    explicit ListDialog(int numCols = 1) : dialog(TRect(0, 0, 40, 12), "List") {
        // One column gets a vertical bar at column 22, beside the 20-column list; two columns get
        // a horizontal bar on row 7, just below the list's five rows.
        const TRect barRect = numCols == 1 ? TRect(22, 2, 23, 7) : TRect(2, 7, 22, 8);
        bar = dialog.Insert(std::make_unique<TScrollBar>(barRect));
        list = dialog.Insert(std::make_unique<TListBox>(TRect(2, 2, 22, 7), numCols, bar));
        // Twenty items are more than the five visible rows, so navigation has to scroll.
        list->NewList(Numbers(20));
        dialog.Insert(std::make_unique<TButton>(TRect(26, 8, 36, 10), "O~K~", cmOK, bfDefault));
        dialog.SelectNext(false);
    }
    TDialog dialog;
    TScrollBar* bar;
    TListBox* list;
};

struct ListCase {
    const char* name;
    int numCols;
    std::vector<uint16_t> keys;
    uint16_t focused;
    int topItem;
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << c.name; }

class ListBoxKeysTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListBoxKeysTest, KeysMoveTheFocus) {
    const ListCase& c = GetParam();
    ControlBench bench;
    ListDialog d(c.numCols);
    for (uint16_t k : c.keys) bench.Key(k);
    bench.Key(kbEnter);
    ASSERT_EQ(bench.Run(d.dialog), cmOK);
    uint16_t selection = 0;
    // GetData writes the focused index as a 16-bit record.
    d.list->GetData(Bytes(selection));
    EXPECT_EQ(selection, c.focused);
    EXPECT_EQ(d.list->TopItem, c.topItem);
    // The bar's value follows the focused item, not the top item.
    EXPECT_EQ(d.bar->Value, c.focused);
}

// With five visible rows, focusing item 6 sets the top to 6 - 4 = 2, and item 19 sets it to 15.
// PgDn moves a page of 5 to item 5 with top 1. In two columns ten items show at once, so Right
// moves by a column of 5; a second Right reaches item 10, which scrolls one column and puts item 5
// on top.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListBoxKeysTest,
    ::testing::Values(ListCase{"DownTwice", 1, {kbDown, kbDown}, 2, 0}, ListCase{"UpAtTheTopStays", 1, {kbUp}, 0, 0},
                      ListCase{"DownPastTheBottomScrolls", 1, {kbDown, kbDown, kbDown, kbDown, kbDown, kbDown}, 6, 2},
                      ListCase{"PageDownMovesAPage", 1, {kbPgDn}, 5, 1},
                      ListCase{"EndGoesToTheLastVisible", 1, {kbEnd}, 4, 0},
                      ListCase{"CtrlPageDownGoesToTheLast", 1, {kbCtrlPgDn}, 19, 15},
                      ListCase{"CtrlPageUpGoesToTheFirst", 1, {kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
                      ListCase{"RightInTwoColumnsMovesAColumn", 2, {kbRight}, 5, 0},
                      ListCase{"RightPastTheLastColumnScrollsAColumn", 2, {kbRight, kbRight}, 10, 5}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ListBoxTest, DrawsTheItemsWithTheFocusBar) {
    ControlBench bench;
    ListDialog d;
    bench.Then([&] {
        const TPoint at = d.list->MakeGlobal({0, 0});
        // One column: its divider falls just outside the view, under the bar.
        EXPECT_EQ(bench.Row(at.y).substr(static_cast<size_t>(at.x), 21), " item 0             \x1E");
        // The focused first row and the unfocused second row are drawn with different attributes.
        EXPECT_EQ(bench.Attr(at.x, at.y), 0x2F);
        EXPECT_EQ(bench.Attr(at.x, at.y + 1), 0x30);
        bench.Key(kbEsc);
    });
    bench.Run(d.dialog);
}

TEST(ListBoxTest, AClickFocusesAndADoubleClickSelects) {
    ControlBench bench;
    ListDialog d;
    int selected = -1;
    // A zero-size view that catches the cmListItemSelected broadcast and stores the focused index
    // of the list that sent it.
    class Spy : public TView {
    public:
        explicit Spy(int& selected) : TView(TRect(0, 0, 0, 0)), selected_(selected) { EventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == cmListItemSelected)
                selected_ = static_cast<TListViewer*>(e.message.infoPtr)->Focused;
        }

    private:
        int& selected_;
    };
    d.dialog.Insert(std::make_unique<Spy>(selected));
    bench.Then([&] {
        // Column 3 of the list's third row, inside the text of item 2.
        const TPoint third = d.list->MakeGlobal({3, 2});
        bench.Click(third.x, third.y);
    });
    bench.Then([&] {
        EXPECT_EQ(d.list->Focused, 2);
        // A single click only moves the focus; it sends no selection broadcast.
        EXPECT_EQ(selected, -1);
        const TPoint fourth = d.list->MakeGlobal({3, 3});
        // The double click on row 3 focuses item 3 and broadcasts the selection, which the spy
        // records.
        bench.Click(fourth.x, fourth.y, true);
    });
    bench.Then([&] { bench.Key(kbEsc); });
    bench.Run(d.dialog);
    EXPECT_EQ(selected, 3);
}

TEST(ListBoxTest, TheScrollBarMovesTheFocus) {
    ControlBench bench;
    ListDialog d;
    bench.Then([&] {
        // Row 4 is the last of the bar's five rows, its down arrow; two clicks step the value from
        // 0 to 2.
        const TPoint down = d.bar->MakeGlobal({0, 4});
        bench.Click(down.x, down.y);
        bench.Click(down.x, down.y);
        bench.Key(kbEsc);
    });
    bench.Run(d.dialog);
    EXPECT_EQ(d.list->Focused, 2);
    // The clicks change the bar, but the list keeps the focus in the dialog.
    EXPECT_EQ(d.dialog.Current, d.list);
}

TEST(ListBoxTest, AnEmptyListSaysSo) {
    ControlBench bench;
    ListDialog d;
    // NewList with no items replaces the twenty.
    d.list->NewList({});
    bench.Then([&] {
        const TPoint at = d.list->MakeGlobal({0, 0});
        EXPECT_EQ(bench.Row(at.y).substr(static_cast<size_t>(at.x), 9), " <empty> ");
        bench.Key(kbEsc);
    });
    bench.Run(d.dialog);
}

TEST(SortedListBoxTest, TypingFindsItemsByPrefixWithoutRegardToCase) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 40, 12), "Sorted");
    auto* bar = dialog.Insert(std::make_unique<TScrollBar>(TRect(22, 2, 23, 7)));
    auto* list = dialog.Insert(std::make_unique<TSortedListBox>(TRect(2, 2, 22, 7), 1, bar));
    TStringCollection names;
    // The collection keeps these in sorted order: Alpha, beta, bravo, charlie, delta.
    for (const char* n : {"delta", "Alpha", "beta", "bravo", "charlie"}) names.Insert(n);
    list->NewList(std::vector<std::string>(names.begin(), names.end()));
    dialog.SelectNext(false);
    // The typed prefix "br" goes past "beta" and lands on "bravo".
    bench.Keys({'b', 'r'});
    bench.Then([&] {
        EXPECT_EQ(list->GetText(list->Focused, 255), "bravo");
        // Two backspaces clear the prefix, and the capital D still matches "delta".
        bench.Keys({kbBack, kbBack, 'D'});
    });
    bench.Then([&] {
        EXPECT_EQ(list->GetText(list->Focused, 255), "delta");
        bench.Keys({'x', kbEsc}); // a letter that leads nowhere is swallowed
    });
    bench.Run(dialog);
    EXPECT_EQ(list->GetText(list->Focused, 255), "delta");
}

TEST(StringCollectionTest, KeepsStringsSortedAndOnce) {
    TStringCollection c;
    // Insert returns the index where the string landed: "apple" then goes before "pear" and pushes
    // it to 1, and "plum" goes after it at 2.
    EXPECT_EQ(c.Insert("pear"), 0);
    EXPECT_EQ(c.Insert("apple"), 0);
    EXPECT_EQ(c.Insert("plum"), 2);
    // A string that is already present is refused with -1 while Duplicates is off.
    EXPECT_EQ(c.Insert("pear"), -1);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.IndexOf("plum"), 2);
    EXPECT_EQ(c.IndexOf("fig"), -1);
    int index = 0;
    EXPECT_FALSE(c.Search("peach", index));
    // A failed search gives the insertion point: "peach" sorts between "apple" and "pear", at 1.
    EXPECT_EQ(index, 1);
    c.Duplicates = true;
    // With Duplicates on, the new "pear" goes after the existing one at 1, so it lands at 2.
    EXPECT_EQ(c.Insert("pear"), 2);
    EXPECT_EQ(c.Count(), 4);
}

} // namespace
} // namespace tv::test
