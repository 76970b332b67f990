/*
 * Checks how a dialog with two labelled input lines, labelled check boxes and three buttons
 * behaves in a modal run driven by queued keys and clicks. Each test builds a fresh SampleDialog,
 * queues input on a ControlBench and runs the dialog, then checks the command that ended the run
 * and the controls' values. The record tests show that only the input lines and the check boxes
 * add to the dialog's data, and in insertion order. Commands are enabled and disabled through
 * static TView calls, so the test that disables one enables it again before it ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tv/controls/button.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/input_line.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/radio_buttons.hpp"
#include "tv/controls/record_text.hpp"
#include "tv/dialogs/dialog.hpp"
#include "tv/dialogs/execute_dialog.hpp"
#include "unit/tv/control_test_bench.hpp"

namespace tv::test {
namespace {

// Two labelled input lines, labelled check boxes and three buttons, inserted
// in that order.
struct SampleDialog {
    SampleDialog() : dialog(std::make_unique<TDialog>(TRect(0, 0, 50, 14), "Sample")) {
        dialog->Options |= ofCentered;
        // Insert hands back the inserted control as a typed pointer, kept so the tests can read it
        // after the dialog owns it. The label takes that pointer as its link, so its hot letter
        // and a click on it focus this input line.
        first = dialog->Insert(std::make_unique<TInputLine>(TRect(12, 2, 30, 3), 20));
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 11, 3), "~F~irst", first));
        second = dialog->Insert(std::make_unique<TInputLine>(TRect(12, 4, 30, 5), 20));
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 11, 5), "~S~econd", second));
        boxes = dialog->Insert(
            std::make_unique<TCheckBoxes>(TRect(12, 6, 30, 8), std::vector<std::string>{"~A~lpha", "~B~eta"}));
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 6, 11, 7), "~O~ptions", boxes));
        ok = dialog->Insert(std::make_unique<TButton>(TRect(2, 10, 12, 12), "O~K~", cmOK, bfDefault));
        cancel = dialog->Insert(std::make_unique<TButton>(TRect(14, 10, 24, 12), "Cancel", cmCancel, bfNormal));
        yes = dialog->Insert(std::make_unique<TButton>(TRect(26, 10, 36, 12), "~Y~es", cmYes, bfNormal));
        // After the inserts the focus must rest on the first input line:
        // TheFirstControlHasTheFocus queues no keys before 'x' and expects the 'x' in first.
        dialog->SelectNext(false);
    }
    std::unique_ptr<TDialog> dialog;
    // These pointers do not own anything; they point into controls owned by dialog and are valid
    // only while that dialog lives.
    TInputLine* first;
    TInputLine* second;
    TCheckBoxes* boxes;
    TButton* ok;
    TButton* cancel;
    TButton* yes;
};

// Mirrors the dialog's data: 21 bytes for each input line of length 20, and a uint16_t for the
// check boxes. 21 + 21 = 42 is even, so boxes falls at offset 42 with no padding and sizeof is 44,
// equal to DataSize. The memcmp below depends on this.
struct Record {
    std::array<char, 21> first;
    std::array<char, 21> second;
    uint16_t boxes;
};

TEST(DialogTest, TheRecordFollowsTheControlOrder) {
    SampleDialog d;
    // Labels and buttons add nothing: 21 + 21 + 2 = 44.
    EXPECT_EQ(d.dialog->DataSize(), 21u + 21u + 2u);
    Record in{};
    PutRecordText(std::as_writable_bytes(std::span(in.first)), "one");
    PutRecordText(std::as_writable_bytes(std::span(in.second)), "two");
    // Value 2 sets only the second box, the same value that pressing Beta gives in
    // AltLetterOfAClusterItemPressesIt.
    in.boxes = 2;
    d.dialog->SetData(Bytes(in));
    EXPECT_EQ(d.first->Data, "one");
    EXPECT_EQ(d.second->Data, "two");
    EXPECT_EQ(d.boxes->Value, 2);
    Record out{};
    // GetData writes the fields back in the same order, so a round trip with no editing gives back
    // the bytes that SetData read.
    d.dialog->GetData(Bytes(out));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

// The 'x' lands in whichever control has the focus after keys. The Enter then presses OK, the
// default button, because no case leaves the focus on a button, so every run ends with cmOK.
struct FocusCase {
    const char* name;
    std::vector<uint16_t> keys; // typed before 'x' and Enter
    const char* first;
    const char* second;
    uint16_t boxes;
};

std::ostream& operator<<(std::ostream& os, const FocusCase& c) { return os << c.name; }

class DialogFocusTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(DialogFocusTest, KeysMoveTheFocusInInsertionOrder) {
    const FocusCase& c = GetParam();
    ControlBench bench;
    SampleDialog d;
    for (uint16_t k : c.keys) bench.Key(k);
    bench.Keys({'x', kbEnter});
    EXPECT_EQ(bench.Run(*d.dialog), cmOK);
    EXPECT_EQ(d.first->Data, c.first);
    EXPECT_EQ(d.second->Data, c.second);
    EXPECT_EQ(d.boxes->Value, c.boxes);
}

// The focus order is first, second, boxes, OK, Cancel, Yes, and it wraps. For example, four
// Shift+Tabs go from first to Yes, Cancel, OK and then boxes, where 'x' changes nothing, which
// leaves both texts empty and 0. Alt+O focuses the boxes on their first item, so space toggles
// Alpha and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogFocusTest,
    ::testing::Values(
        FocusCase{"TheFirstControlHasTheFocus", {}, "x", "", 0},
        FocusCase{"TabGoesToTheNextControl", {kbTab}, "", "x", 0},
        FocusCase{"ShiftTabGoesBack", {kbTab, kbTab, kbShiftTab}, "", "x", 0},
        FocusCase{"ShiftTabFromTheFirstWrapsToTheLast", {kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab}, "", "", 0},
        FocusCase{"AltLetterOfALabelFocusesItsControl", {kbAltS}, "", "x", 0},
        FocusCase{"AltLetterOfAClusterItemPressesIt", {kbAltB}, "", "", 2},
        FocusCase{"AltLetterOfAClusterLabelFocusesIt", {kbAltO, ' '}, "", "", 1}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// Unlike FocusCase, no 'x' or Enter is added: the keys alone must end the run with result.
struct EndCase {
    const char* name;
    std::vector<uint16_t> keys;
    uint16_t result;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) { return os << c.name; }

class DialogEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(DialogEndTest, KeysEndTheModalRun) {
    const EndCase& c = GetParam();
    ControlBench bench;
    SampleDialog d;
    for (uint16_t k : c.keys) bench.Key(k);
    EXPECT_EQ(bench.Run(*d.dialog), c.result);
}

// Shift+Tab from the first input line wraps to Yes, the last control, so Enter there gives cmYes,
// and a second Shift+Tab reaches Cancel. In the last case the focus is on the Yes button, so a
// plain 'k' is not taken as text and reaches OK, whose hot letter is K.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogEndTest,
    ::testing::Values(EndCase{"EscCancels", {kbEsc}, cmCancel},
                      EndCase{"EnterPressesTheDefaultButton", {kbEnter}, cmOK},
                      EndCase{"AltLetterPressesAButton", {kbAltY}, cmYes},
                      EndCase{"EnterPressesTheFocusedButton", {kbShiftTab, kbEnter}, cmYes},
                      EndCase{"SpacePressesTheFocusedButton", {kbShiftTab, kbShiftTab, ' '}, cmCancel},
                      EndCase{"ALetterAloneReachesAButtonWhenTheFocusedControlLeavesIt", {kbShiftTab, 'k'}, cmOK}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Plain 'k' and 'y' are the hot letters of OK and Yes, yet with the input line focused they go in
// as text and do not end the run.
TEST(DialogTest, ALetterAloneIsTextInAnInputLine) {
    ControlBench bench;
    SampleDialog d;
    bench.Keys({'k', 'y', kbEsc});
    EXPECT_EQ(bench.Run(*d.dialog), cmCancel);
    EXPECT_EQ(d.first->Data, "ky");
}

TEST(DialogTest, TheCloseIconCancels) {
    ControlBench bench;
    SampleDialog d;
    // MakeGlobal is called inside the callback, while the run is under way, so the point follows
    // wherever the dialog has been placed.
    bench.Then([&] {
        // Local point (3, 0) is on the frame's top row, where the close icon is hit.
        const TPoint icon = d.dialog->MakeGlobal({3, 0});
        bench.Click(icon.x, icon.y);
    });
    EXPECT_EQ(bench.Run(*d.dialog), cmCancel);
}

TEST(DialogTest, MouseClicksOnLabelsButtonsAndBoxes) {
    ControlBench bench;
    SampleDialog d;
    bench.Then([&] {
        // (3, 4) falls on the Second label (columns 2..10, row 4), so the click focuses second and
        // 'z' goes there. (14, 7) is the second row of the check boxes (rows 6..7) and toggles
        // Beta to 2. (29, 10) is inside Yes (columns 26..35), which ends the run with cmYes.
        const TPoint label = d.dialog->MakeGlobal({3, 4});
        bench.Click(label.x, label.y);
        bench.Key('z');
        const TPoint beta = d.dialog->MakeGlobal({14, 7});
        bench.Click(beta.x, beta.y);
        const TPoint yes = d.dialog->MakeGlobal({29, 10});
        bench.Click(yes.x, yes.y);
    });
    EXPECT_EQ(bench.Run(*d.dialog), cmYes);
    EXPECT_EQ(d.second->Data, "z");
    EXPECT_EQ(d.boxes->Value, 2);
}

TEST(DialogTest, CenteredDialogsSitInTheMiddleOfTheDesktop) {
    ControlBench bench;
    SampleDialog d;
    bench.Then([&] {
        // Integer division centres the dialog: (80 - 50) / 2 = 15 and (23 - 14) / 2 = 4.
        EXPECT_EQ(d.dialog->Origin, (TPoint{15, 4})); // desktop of 80 x 23
        // The frame's top is at screen row 5, one row below the origin's row 4, and at column 15,
        // the origin's own column.
        const std::string top = bench.Row(5);
        EXPECT_EQ(top.substr(15, 3), "\xC9\xCD[");
        EXPECT_NE(top.find(" Sample "), std::string::npos);
        bench.Key(kbEsc);
    });
    bench.Run(*d.dialog);
}

TEST(DialogTest, ExecuteDialogFillsAndReadsTheRecordUnlessCancelled) {
    // Both runs get the same keys: End puts the cursor after "abc" and 'd' appends to it. Only the
    // ending key decides whether ExecuteDialog writes the edited record back (Enter) or leaves it
    // as it was (Esc).
    for (const uint16_t endKey : {kbEnter, kbEsc}) {
        ControlBench bench;
        SampleDialog d;
        Record rec{};
        PutRecordText(std::as_writable_bytes(std::span(rec.first)), "abc");
        bench.Keys({kbEnd, 'd', endKey});
        // ExecuteDialog takes the unique_ptr, so the SampleDialog's control pointers are not read
        // after this; the result is checked through rec alone.
        const uint16_t result = ExecuteDialog(std::move(d.dialog), rec);
        EXPECT_EQ(result, endKey == kbEnter ? cmOK : cmCancel);
        EXPECT_EQ(std::string(rec.first.data()), endKey == kbEnter ? "abcd" : "abc");
    }
}

TEST(DialogTest, ARecordInAByteVectorIsPassedByItsContents) {
    ControlBench bench;
    SampleDialog d;
    // The vector is zero-filled and has DataSize bytes, 44. PutRecordText writes at its start,
    // which is the first input line's field.
    std::vector<std::byte> rec(d.dialog->DataSize());
    PutRecordText(rec, "abc");
    bench.Keys({kbEnd, 'd', kbEnter});
    EXPECT_EQ(ExecuteDialog(std::move(d.dialog), rec), cmOK);
    EXPECT_EQ(GetRecordText(rec), "abcd");
}

TEST(DialogTest, AButtonOfADisabledCommandIsDisabled) {
    ControlBench bench;
    // The command is disabled before the dialog is built, and the Yes button comes up disabled.
    // Alt+Y then ends nothing and the run goes on to Esc. A failed EXPECT does not return early,
    // so EnableCommand still runs and later tests find cmYes enabled.
    TView::DisableCommand(cmYes);
    SampleDialog d;
    EXPECT_TRUE(d.yes->GetState(sfDisabled));
    bench.Keys({kbAltY, kbEsc});
    EXPECT_EQ(bench.Run(*d.dialog), cmCancel);
    TView::EnableCommand(cmYes);
}

} // namespace
} // namespace tv::test
