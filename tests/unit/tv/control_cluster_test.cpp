/*
 * Drives check boxes and radio buttons inside a dialog run by ControlBench, and checks the value
 * that keys and clicks leave behind as well as what gets drawn. Keys queued with bench.Key are
 * handled during Run. Actions given to bench.Then read the drawn rows and attributes, then send
 * Esc to end the run. The value goes in and out as a uint16_t through SetData and GetData, and is
 * also read from the cluster's Value field. For check boxes it is a bit mask with item i on bit i;
 * for radio buttons it is the index of the marked item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/controls/button.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/radio_buttons.hpp"
#include "tv/dialogs/dialog.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

enum class Kind { CheckBoxes, RadioButtons };

// initial is loaded with SetData before any key is sent, and expected must be found both through
// GetData and in Value after Enter ends the dialog.
struct ClusterCase {
    const char* name;
    Kind kind;
    uint16_t initial;
    std::vector<uint16_t> keys;
    uint16_t expected;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const ClusterCase& c) { return os << c.name; }

// Five items in a view three rows high: items 3 and 4 form a second column.
const std::vector<std::string> kItems{"~R~ed", "~G~reen", "~B~lue", "~C~yan", "~M~agenta"};

// Both kinds are returned as TCluster, so one parameterised test covers them; the rectangle, 36
// columns by 3 rows, is what splits the five items into columns.
std::unique_ptr<TCluster> MakeCluster(Kind kind) {
    const TRect r(2, 2, 38, 5);
    if (kind == Kind::CheckBoxes) return std::make_unique<TCheckBoxes>(r, kItems);
    return std::make_unique<TRadioButtons>(r, kItems);
}

class ClusterKeysTest : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterKeysTest, KeysGiveTheValue) {
    const ClusterCase& c = GetParam();
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 40, 10), "Cluster");
    auto* cluster = dialog.Insert(MakeCluster(c.kind));
    dialog.Insert(std::make_unique<TButton>(TRect(2, 6, 12, 8), "O~K~", cmOK, bfDefault));
    dialog.SelectNext(false);
    uint16_t value = c.initial;
    dialog.SetData(Bytes(value));
    for (uint16_t k : c.keys) bench.Key(k);
    // Enter after the case's keys closes the dialog with cmOK, which the default OK button is
    // asserted to give, so the values are read after a normal close.
    bench.Key(kbEnter);
    ASSERT_EQ(bench.Run(dialog), cmOK);
    dialog.GetData(Bytes(value));
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(cluster->Value, c.expected);
}

// Worked values: Alt+B on 0x1F clears Blue's bit 2, leaving 0x1B; g then m set bits 1 and 4,
// giving 0x12. Right from Red lands on Cyan at the top of the second column (0x08), while Right
// from Green reaches Magenta, index 4. Up, Left and Down wrap between the first and last items,
// and Ctrl+X moves down like Down.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClusterKeysTest,
    ::testing::Values(ClusterCase{"SpaceTogglesTheFirstBox", Kind::CheckBoxes, 0, {' '}, 0x01},
                      ClusterCase{"DownThenSpaceTogglesTheSecond", Kind::CheckBoxes, 0, {kbDown, ' '}, 0x02},
                      ClusterCase{"UpFromTheFirstWrapsToTheLast", Kind::CheckBoxes, 0, {kbUp, ' '}, 0x10},
                      ClusterCase{"RightMovesToTheNextColumn", Kind::CheckBoxes, 0, {kbRight, ' '}, 0x08},
                      ClusterCase{"LeftFromTheFirstGoesToTheLast", Kind::CheckBoxes, 0, {kbLeft, ' '}, 0x10},
                      ClusterCase{"AltLetterTogglesItsBox", Kind::CheckBoxes, 0x1F, {kbAltB}, 0x1B},
                      ClusterCase{"ALetterAloneTogglesWhileFocused", Kind::CheckBoxes, 0, {'g', 'm'}, 0x12},
                      ClusterCase{"SpaceTwiceRestores", Kind::CheckBoxes, 0x04, {' ', ' '}, 0x04},
                      ClusterCase{"RadioSelectionStartsAtTheValue", Kind::RadioButtons, 3, {}, 3},
                      ClusterCase{"DownMovesTheRadioMark", Kind::RadioButtons, 0, {kbDown, kbDown}, 2},
                      ClusterCase{"DownFromTheLastWrapsToTheFirst", Kind::RadioButtons, 4, {kbDown}, 0},
                      ClusterCase{"RightFromTheSecondRowGoesToTheNextColumn", Kind::RadioButtons, 1, {kbRight}, 4},
                      ClusterCase{"AltLetterMarksItsButton", Kind::RadioButtons, 0, {kbAltC}, 3},
                      ClusterCase{"WordStarDownMoves", Kind::RadioButtons, 0, {kbCtrlX}, 1}),
    [](const ::testing::TestParamInfo<ClusterCase>& info) { return std::string(info.param.name); });

TEST(ClusterTest, ItemsAreDrawnInColumnsWithTheirMarks) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 40, 10), "Cluster");
    auto* boxes = dialog.Insert(MakeCluster(Kind::CheckBoxes));
    dialog.SelectNext(false);
    // 0x09 sets bits 0 and 3, so Red and Cyan are checked.
    boxes->Value = 0x09;
    bench.Then([&] {
        const TPoint at = boxes->MakeGlobal({0, 0});
        const std::string row = bench.Row(at.y).substr(static_cast<size_t>(at.x), 26);
        // The second column starts six cells after the widest text of the first.
        EXPECT_EQ(row, " [X] Red    [X] Cyan      ");
        EXPECT_EQ(bench.Row(at.y + 1).substr(static_cast<size_t>(at.x), 12), " [ ] Green  ");
        // The hot letter is highlighted; the focused item in the selected colour.
        EXPECT_EQ(bench.Attr(at.x + 5, at.y), 0x3E);
        EXPECT_EQ(bench.Attr(at.x + 6, at.y), 0x3F);
        EXPECT_EQ(bench.Attr(at.x + 6, at.y + 1), 0x30);
        bench.Key(kbEsc);
    });
    bench.Run(dialog);
}

TEST(ClusterTest, AClickPressesTheItemUnderTheMouse) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 40, 10), "Cluster");
    auto* radio = dialog.Insert(MakeCluster(Kind::RadioButtons));
    auto* boxes = dialog.Insert(std::make_unique<TCheckBoxes>(TRect(2, 6, 20, 7), std::vector<std::string>{"~X~"}));
    dialog.SelectNext(false);
    bench.Then([&] {
        // Local point (18,1) lies in the second row of the second column, on Magenta, and the lone
        // box is clicked at its mark; the click also moves focus, so Current ends on the check
        // boxes.
        const TPoint magenta = radio->MakeGlobal({18, 1});
        bench.Click(magenta.x, magenta.y);
        const TPoint box = boxes->MakeGlobal({2, 0});
        bench.Click(box.x, box.y);
        bench.Key(kbEsc);
    });
    bench.Run(dialog);
    EXPECT_EQ(radio->Value, 4);
    EXPECT_EQ(boxes->Value, 1);
    EXPECT_EQ(dialog.Current, boxes);
}

TEST(ClusterTest, AFramedClusterSitsInALineItsWindowDrawsAroundIt) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 40, 10), "Framed");
    auto* radio =
        dialog.Insert(std::make_unique<TRadioButtons>(TRect(3, 3, 20, 5), std::vector<std::string>{"~O~ne", "~T~wo"}));
    radio->Options |= ofFramed;
    dialog.SelectNext(false);
    bench.Then([&] {
        // The cluster covers 17 columns and 2 rows, so its frame is drawn one cell outside it: on
        // the rows above and below, and on columns -1 and 17, for a width of 19 cells.
        const TPoint at = radio->MakeGlobal({0, 0});
        const auto row = [&](int dy, int dx, size_t n) {
            return bench.Row(at.y + dy).substr(static_cast<size_t>(at.x + dx), n);
        };
        EXPECT_EQ(row(-1, -1, 19), "\xDA" + std::string(17, '\xC4') + "\xBF");
        EXPECT_EQ(row(0, -1, 9), "\xB3 (\x07) One");
        EXPECT_EQ(row(1, -1, 9), "\xB3 ( ) Two");
        EXPECT_EQ(row(0, 17, 1), "\xB3");
        EXPECT_EQ(row(2, -1, 19), "\xC0" + std::string(17, '\xC4') + "\xD9");
        // Local point (4,1) is on the second item's row, so the click marks Two and Value becomes
        // 1.
        const TPoint two = radio->MakeGlobal({4, 1});
        bench.Click(two.x, two.y);
        bench.Key(kbEsc);
    });
    bench.Run(dialog);
    EXPECT_EQ(radio->Value, 1);
}

TEST(ClusterTest, AFrameThatWouldCrossTheBorderStopsInsideIt) {
    ControlBench bench;
    TDialog dialog(TRect(0, 0, 20, 6), "Edge");
    // The cluster spans columns 1 to 18 of a 20-wide dialog, so its frame's top line on row 1
    // meets the dialog's sides at columns 0 and 19; the expected rows keep the dialog's border
    // character at both ends and draw the line only between them.
    auto* boxes = dialog.Insert(std::make_unique<TCheckBoxes>(TRect(1, 2, 19, 3), std::vector<std::string>{"~O~ne"}));
    boxes->Options |= ofFramed;
    dialog.SelectNext(false);
    bench.Then([&] {
        const TPoint corner = dialog.MakeGlobal({0, 0});
        // The border keeps its own characters where the line would meet it.
        EXPECT_EQ(bench.Row(corner.y + 1).substr(static_cast<size_t>(corner.x), 20),
                  "\xBA" + std::string(18, '\xC4') + "\xBA");
        EXPECT_EQ(bench.Row(corner.y + 2).substr(static_cast<size_t>(corner.x), 2), "\xBA ");
        bench.Key(kbEsc);
    });
    bench.Run(dialog);
}

} // namespace
} // namespace tv::test
