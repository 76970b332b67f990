/*
 * Shows one topic of a help file and keeps refPlaces_, the places of its cross references at the
 * current width, which LayOut rebuilds whenever the topic or the width changes. ShowTopic gets the
 * topic from the help file, lays it out, scrolls to the top and selects the first reference. Draw,
 * RefAt, MakeSelectedVisible and FollowSelected all read refPlaces_, where reference number
 * SelectedRef is found at index SelectedRef - 1. Each event goes to the TScroller first; keys,
 * clicks and commands left over are then handled here.
 */
#include "help/help_text_viewer.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/commands.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace kestrel {
namespace {

// Indexes into GetPalette's three entries, which MapColor turns into the owner's colours.
enum : uint8_t {
    kNormalColor = 1,
    kRefColor = 2,
    kSelectedRefColor = 3,
};

} // namespace

THelpTextViewer::THelpTextViewer(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                                 std::unique_ptr<THelpFileReader> helpFile, uint16_t context)
    : tv::TScroller(bounds, hScrollBar, vScrollBar) {
    // Lets the viewer be selected, so it can take the keys HandleKey handles.
    Options |= tv::ofSelectable;
    // The right and bottom edges follow the window when it is resized.
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
    SwitchHelpFile(std::move(helpFile), context);
}

void THelpTextViewer::SwitchHelpFile(std::unique_ptr<THelpFileReader> helpFile, uint16_t context) {
    CurrentTopic.reset();
    HelpFile = std::move(helpFile);
    // A new file starts with the fixed sideways limit, while GoToTopic keeps the current Limit.x.
    ShowTopic(context, kHelpHorizontalLimit);
}

void THelpTextViewer::GoToTopic(uint16_t context) { ShowTopic(context, Limit.x); }

void THelpTextViewer::ShowTopic(uint16_t context, int horizontalLimit) {
    // With no help file, every context shows the topic from DoesNotExist.
    CurrentTopic = HelpFile ? HelpFile->TopicForContext(context)
                            : std::make_unique<THelpTopicText>(THelpTopicText::DoesNotExist());
    // LayOut fixes the line count at the viewer's width before SetLimit sizes the vertical scroll
    // range from it.
    const int lines = LayOut();
    ScrollTo(0, 0);
    SetLimit(horizontalLimit, lines);
    // With no references, 1 lies outside 1..RefCount, so Draw highlights nothing and
    // FollowSelected does nothing.
    SelectedRef = 1;
    DrawView();
}

int THelpTextViewer::LayOut() {
    refPlaces_.clear();
    if (!CurrentTopic) return 0;
    CurrentTopic->SetLayoutWidth(Size.x);
    const int count = CurrentTopic->CrossRefCount();
    // CrossRefAt counts from 1, so reference i is kept at refPlaces_[i - 1].
    for (int i = 1; i <= count; ++i) refPlaces_.push_back(CurrentTopic->CrossRefAt(i));
    return CurrentTopic->LineCount();
}

void THelpTextViewer::ChangeBounds(const tv::TRect& bounds) {
    tv::TScroller::ChangeBounds(bounds);
    const int lines = LayOut();
    // Only the line count changes with the width; the sideways limit is kept.
    SetLimit(Limit.x, lines);
}

tv::TPalette THelpTextViewer::GetPalette() const { return tv::TPalette("\x06\x07\x08"); }

void THelpTextViewer::Draw() {
    const uint8_t normal = MapColor(kNormalColor);
    const uint8_t ref = MapColor(kRefColor);
    const uint8_t selected = MapColor(kSelectedRefColor);
    tv::TDrawBuffer b;
    for (int row = 0; row < Size.y; ++row) {
        const int line = row + Delta.y + 1;
        // The row is blanked to full width first, so short lines and rows past the end show no old
        // characters.
        b.MoveChar(0, ' ', normal, Size.x);
        if (CurrentTopic) {
            const std::string text = CurrentTopic->LineText(line);
            // substr would throw on a start past the end; a 10-character line with Delta.x at 12
            // stays blank.
            if (Delta.x < static_cast<int>(text.size()))
                b.MoveBuf(0, std::string_view(text).substr(static_cast<std::size_t>(Delta.x)), normal, Size.x);
        }
        for (int i = 0; i < RefCount(); ++i) {
            const HelpCrossRefPlace& place = refPlaces_[static_cast<std::size_t>(i)];
            if (place.line != line) continue;
            const uint8_t color = i + 1 == SelectedRef ? selected : ref;
            // Clipped to the visible columns: column 8, length 5, Delta.x 10 gives from 0 and to
            // 3, so only the reference's last three cells are coloured; a reference wholly to the
            // left gets a negative to and colours nothing.
            const int from = std::max(place.column, Delta.x) - Delta.x;
            const int to = std::min(place.column + place.length - Delta.x, Size.x);
            for (int x = from; x < to; ++x) b.PutAttribute(x, color);
        }
        WriteLine(0, row, Size.x, 1, b);
    }
}

void THelpTextViewer::HandleEvent(tv::TEvent& event) {
    tv::TScroller::HandleEvent(event);
    switch (event.what) {
    case tv::evKeyDown: HandleKey(event); break;
    case tv::evMouseDown: HandleMouse(event); break;
    case tv::evCommand: HandleCommand(event); break;
    default: break;
    }
}

void THelpTextViewer::HandleKey(tv::TEvent& event) {
    switch (event.keyDown.keyCode) {
    case tv::kbTab: StepSelection(1); break;
    case tv::kbShiftTab: StepSelection(-1); break;
    case tv::kbEnter: FollowSelected(); break;
    // Posting cmClose, rather than closing here, lets HandleCommand tell a modal window from a
    // modeless one.
    case tv::kbEsc: PutEvent(tv::TEvent::Command(tv::cmClose)); break;
    // Keys not listed return without ClearEvent, so they pass on to other views.
    default: return;
    }
    ClearEvent(event);
}

void THelpTextViewer::HandleMouse(tv::TEvent& event) {
    const int found = RefAt(event.mouse.where);
    // A click off every reference is left for other views.
    if (found == 0) return;
    SelectedRef = static_cast<int16_t>(found);
    DrawView();
    // A single click only selects; a double click also follows the reference.
    if (event.mouse.eventFlags & tv::meDoubleClick) FollowSelected();
    ClearEvent(event);
}

void THelpTextViewer::HandleCommand(tv::TEvent& event) {
    switch (event.message.command) {
    case tv::cmClose:
        // A modeless window closes itself; a modal one ends its modal state.
        if (Owner == nullptr || !Owner->GetState(tv::sfModal)) return;
        EndModal(tv::cmClose);
        break;
    // The target context travels in the command's InfoWord.
    case cmHelpTopic: GoToTopic(event.message.InfoWord()); break;
    default: return;
    }
    ClearEvent(event);
}

void THelpTextViewer::StepSelection(int step) {
    const int count = RefCount();
    if (count == 0) return;
    // Wraps from the last reference to the first and back.
    SelectedRef = static_cast<int16_t>((SelectedRef - 1 + step + count) % count + 1);
    MakeSelectedVisible();
    DrawView();
}

void THelpTextViewer::MakeSelectedVisible() {
    if (SelectedRef < 1 || SelectedRef > RefCount()) return;
    const HelpCrossRefPlace& place = refPlaces_[static_cast<std::size_t>(SelectedRef - 1)];
    tv::TPoint d = Delta;
    // A reference starting left of the view moves to column 0; one running past the right edge is
    // brought in: Size.x 40, column 50, length 6 gives d.x 17.
    if (place.column < d.x)
        d.x = place.column;
    else if (d.x + Size.x < place.column + place.length)
        d.x = place.column + place.length - Size.x + 1;
    // Delta.y is the 0-based index of the top line, so line L is above the view when Delta.y >= L
    // and goes to the top row at L - 1.
    if (d.y >= place.line) d.y = place.line - 1;
    if (d.y + Size.y < place.line) d.y = place.line - Size.y;
    if (d != Delta) ScrollTo(d.x, d.y);
}

void THelpTextViewer::FollowSelected() {
    if (SelectedRef < 1 || SelectedRef > RefCount()) return;
    GoToTopic(refPlaces_[static_cast<std::size_t>(SelectedRef - 1)].context);
}

// Converts a screen point to a topic column and a 1-based line in the same way Draw does, then
// answers the first reference that covers it.
int THelpTextViewer::RefAt(tv::TPoint where) const {
    const tv::TPoint local = MakeLocal(where);
    const int column = local.x + Delta.x;
    const int line = local.y + Delta.y + 1;
    for (int i = 0; i < RefCount(); ++i) {
        const HelpCrossRefPlace& place = refPlaces_[static_cast<std::size_t>(i)];
        if (place.line == line && column >= place.column && column < place.column + place.length) return i + 1;
    }
    return 0;
}

} // namespace kestrel
