// The Find, Replace, Go to line number and Tab Settings dialogs as built:
// every control in insertion (tab) order with its place, text, setting and
// help context, the focus on opening, and the size of the data record.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/search_dialogs/find_dialog.hpp"
#include "editor/search_dialogs/goto_line_dialog.hpp"
#include "editor/search_dialogs/replace_dialog.hpp"
#include "editor/search_dialogs/tab_settings_dialog.hpp"
#include "tv/commands.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/check_boxes.hpp"
#include "tv/controls/input_line.hpp"
#include "tv/controls/label.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/history/history.hpp"

namespace kestrel::test {
namespace {

// One control as a row of the layout tables: what it is, where, its text
// (label, title, items joined by '|', static text), its number (input
// length, history list, button command), the control it names (index in
// insertion order, labels and history buttons) and its help context.
struct Control {
    std::string kind;
    tv::TRect bounds;
    std::string text;
    // The number column: input length, history list id or button command; 0 for other controls.
    int number = 0;
    // -1 means the control names no other control. indexOf gives -2 for a link to a view outside
    // the listed controls, so the two cases stay apart.
    int link = -1;
    uint16_t help = 0;
    // Compares every column, which lets EXPECT_EQ compare whole rows.
    bool operator==(const Control&) const = default;
};

// Lets gtest print a row in full when two rows differ.
std::ostream& operator<<(std::ostream& os, const Control& c) {
    return os << c.kind << " (" << c.bounds.a.x << "," << c.bounds.a.y << "," << c.bounds.b.x << "," << c.bounds.b.y
              << ") \"" << c.text << "\" " << c.number << " link " << c.link << " hc " << c.help;
}

// The subviews in insertion order (the group lists the front one first).
std::vector<tv::TView*> InInsertionOrder(const tv::TGroup& g) {
    std::vector<tv::TView*> views;
    // Counts down from Count() - 1 to 0. The i-- > 0 test also stops at once when the group is
    // empty, instead of wrapping the unsigned index.
    for (std::size_t i = g.Count(); i-- > 0;) views.push_back(g.At(i));
    return views;
}

// Puts '|' only between items, so {"A", "B"} gives "A|B" and an empty list gives "".
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& item : items) s += (s.empty() ? "" : "|") + item;
    return s;
}

// The controls of a dialog; the frame is left out.
std::vector<Control> Controls(const tv::TGroup& dialog) {
    const std::vector<tv::TView*> views = InInsertionOrder(dialog);
    std::vector<tv::TView*> controls;
    // The first view inserted is the frame, so every view after it is a control.
    for (tv::TView* v : views)
        if (v != views.front()) controls.push_back(v);
    const auto indexOf = [&](const tv::TView* v) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == v) return static_cast<int>(i);
        return -2;
    };
    std::vector<Control> rows;
    for (tv::TView* v : controls) {
        // The kind stays "?" for a view of none of the types below, so an unexpected control shows
        // up in the failure output.
        Control c{"?", v->GetBounds(), "", 0, -1, v->HelpCtx};
        if (auto* input = dynamic_cast<tv::TInputLine*>(v)) {
            c.kind = "input";
            c.number = input->MaxLen;
        } else if (auto* label = dynamic_cast<tv::TLabel*>(v)) {
            c.kind = "label";
            c.text = label->Text;
            c.link = indexOf(label->Link);
        } else if (auto* text = dynamic_cast<tv::TStaticText*>(v)) {
            c.kind = "static";
            c.text = text->Text;
        } else if (auto* history = dynamic_cast<tv::THistory*>(v)) {
            c.kind = "history";
            c.number = history->HistoryId;
            c.link = indexOf(history->Link);
        } else if (auto* boxes = dynamic_cast<tv::TCheckBoxes*>(v)) {
            c.kind = "checks";
            c.text = Joined(boxes->Strings);
        } else if (auto* button = dynamic_cast<tv::TButton*>(v)) {
            // The default button is told apart from the others only by its bfDefault flag.
            c.kind = (button->Flags & tv::bfDefault) ? "default button" : "button";
            c.text = button->Title;
            c.number = button->Command;
        }
        rows.push_back(c);
    }
    return rows;
}

struct LayoutCase {
    const char* name;
    std::function<std::unique_ptr<THelpDialog>()> make;
    std::string title;
    tv::TPoint size;
    uint16_t help;
    // The byte size of the dialog's data record, as DataSize reports it.
    std::size_t dataSize;
    int focused; // index of the control with the focus on opening
    std::vector<Control> controls;
};

// Names the parameter in gtest messages.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// The ruler is control 0 and the labels "10" to "70" are controls 1 to 7, so the input is control
// 8. The history list 14 links to 8, and the case's focused value is 8 as well.
std::vector<Control> TabSettingsControls() {
    std::vector<Control> c{{"static",
                            {2, 2, 77, 3},
                            " ....|....|....|....|....|....|....|....|....|....|....|....|....|....|....",
                            0,
                            -1,
                            0}};
    // k runs from 1 to 7, giving a label two columns wide above each tenth column: k = 1 gives
    // {11,1,13,2} with "10", and k = 7 gives {71,1,73,2} with "70".
    for (int k = 1; k <= 7; ++k)
        c.push_back({"static", {10 * k + 1, 1, 10 * k + 3, 2}, std::to_string(10 * k), 0, -1, 0});
    c.push_back({"input", {2, 3, 78, 4}, "", 74, -1, 3600});
    c.push_back({"history", {38, 5, 41, 6}, "", 14, 8, 0});
    c.push_back({"default button", {27, 5, 37, 7}, "~O~K", tv::cmOK, -1, 3020});
    c.push_back({"button", {42, 5, 52, 7}, "~C~ancel", tv::cmCancel, -1, 3000});
    return c;
}

// Each input takes its MaxLen plus one byte of the data record: Find is 81 plus a 2-byte options
// word, Replace is 81 + 81 + 2, Go to line is 4 + 1 and Tab Settings is 74 + 1. Label and history
// links give the index of the input they serve.
const LayoutCase kLayouts[] = {
    {"Find",
     NewFindDialog,
     "Find",
     {38, 12},
     3300,
     81 + 2,
     0,
     {{"input", {3, 3, 32, 4}, "", 80, -1, 3330},
      {"label", {2, 2, 15, 3}, "~T~ext to find", 0, 0, 0},
      {"history", {32, 3, 35, 4}, "", 10, 0, 0},
      {"checks", {3, 5, 35, 7}, "~C~ase sensitive|~W~hole words only", 0, -1, 3350},
      {"default button", {14, 9, 24, 11}, "O~K~", tv::cmOK, -1, 3020},
      {"button", {26, 9, 36, 11}, "~C~ancel", tv::cmCancel, -1, 3000}}},
    {"Replace",
     NewReplaceDialog,
     "Replace",
     {40, 16},
     3310,
     81 + 81 + 2,
     0,
     {{"input", {3, 3, 34, 4}, "", 80, -1, 3330},
      {"label", {2, 2, 15, 3}, "~T~ext to find", 0, 0, 0},
      {"history", {34, 3, 37, 4}, "", 10, 0, 0},
      {"input", {3, 6, 34, 7}, "", 80, -1, 3340},
      {"label", {2, 5, 12, 6}, "~N~ew text", 0, 3, 0},
      {"history", {34, 6, 37, 7}, "", 11, 3, 0},
      {"checks", {3, 8, 37, 12}, "~C~ase sensitive|~W~hole words only|~P~rompt on replace|~R~eplace all", 0, -1, 3350},
      {"default button", {8, 13, 18, 15}, "O~K~", tv::cmOK, -1, 3020},
      {"button", {22, 13, 32, 15}, "~C~ancel", tv::cmCancel, -1, 3000}}},
    {"GotoLine",
     NewGotoLineDialog,
     "Go to line number",
     {39, 7},
     3320,
     4 + 1,
     0,
     {{"input", {26, 2, 32, 3}, "", 4, -1, 3360},
      {"label", {3, 2, 26, 3}, "~E~nter new line number", 0, 0, 0},
      {"history", {32, 2, 35, 3}, "", 5, 0, 0},
      {"default button", {2, 4, 12, 6}, "~O~K", tv::cmOK, -1, 3020},
      {"button", {14, 4, 24, 6}, "~C~ancel", tv::cmCancel, -1, 3000},
      {"button", {26, 4, 36, 6}, "~H~elp", tv::cmHelp, -1, 3320}}},
    {"TabSettings", NewTabSettingsDialog, "Tab Settings", {80, 8}, 0, 74 + 1, 8, TabSettingsControls()},
};

class SearchDialogLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// One test per dialog, covering title, size, centring, help context, data size, each control's row
// in insertion order and the focused control.
TEST_P(SearchDialogLayoutTest, HasItsControlsInTabOrder) {
    const LayoutCase& c = GetParam();
    const auto dialog = c.make();
    EXPECT_EQ(dialog->Title, c.title);
    EXPECT_EQ(dialog->Size, c.size);
    EXPECT_TRUE(dialog->Options & tv::ofCentered);
    EXPECT_EQ(dialog->HelpCtx, c.help);
    EXPECT_EQ(dialog->DataSize(), c.dataSize);
    const std::vector<Control> controls = Controls(*dialog);
    ASSERT_EQ(controls.size(), c.controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i], c.controls[i]) << "control " << i;
    const std::vector<tv::TView*> views = InInsertionOrder(*dialog);
    // The views include the frame at index 0 while focused counts controls only, hence the + 1.
    ASSERT_GT(views.size(), static_cast<std::size_t>(c.focused + 1));
    EXPECT_EQ(dialog->Current, views[static_cast<std::size_t>(c.focused + 1)]);
}

// Each instance is named after its case, such as
// Dialogs/SearchDialogLayoutTest.HasItsControlsInTabOrder/Find.
INSTANTIATE_TEST_SUITE_P(Dialogs, SearchDialogLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
