/*
 * Joins a label row, an address line laid over it and a memory viewer under both. The address line
 * always shows the viewer's top address again after a GoTo, after a scroll, after Esc and after a
 * refused entry, so typed text never lingers. Enter parses the line through the same source the
 * viewer reads. Ctrl+G is taken here before any child sees it.
 */
#include "debug/views/memory_window.hpp"

#include <algorithm>

#include "core/help_contexts.hpp"
#include "debug/views/address_line.hpp"
#include "debug/views/memory_viewer.hpp"
#include "debug/views/text_lines_view.hpp"
#include "tv/controls/control_keys.hpp"
#include "tv/dialogs/message_box.hpp"
#include "tv/keys.hpp"

namespace kestrel {
namespace {

// The address line starts just after " Address" and its space and is sixteen columns wide.
constexpr int kLabelWidth = 9; // " Address "
constexpr int kLineWidth = 16;
// The number of offsets one segment spans.
constexpr uint32_t kSegmentSpan = 0x10000;

} // namespace

TMemoryWindow::TMemoryWindow(tv::TRect bounds, MemorySource& source)
    : TDebugWindow(bounds, "Memory", hcMemoryWindow), source_(source) {
    tv::TRect interior = GetExtent();
    interior.Grow(-1, -1);
    // The line ends at the interior's right edge when the window is too narrow for all sixteen
    // columns.
    const int lineEnd = interior.a.x + kLabelWidth + kLineWidth;

    auto label =
        std::make_unique<TTextLinesView>(tv::TRect(interior.a.x, interior.a.y, interior.b.x, interior.a.y + 1));
    label->GrowMode = tv::gfGrowHiX;
    // " Address" plus 18 spaces puts the Ctrl+G hint at column 26, one column past the line's end
    // at 25.
    label->SetLines({std::string(" Address") + std::string(static_cast<size_t>(kLineWidth + 2), ' ') + "Ctrl+G"});
    Insert(std::move(label));

    auto line = std::make_unique<TAddressLine>(
        tv::TRect(interior.a.x + kLabelWidth, interior.a.y, std::min(lineEnd, interior.b.x), interior.a.y + 1));
    line->OnEnter = [this] { AddressEntered(); };
    // Esc drops whatever was typed by putting the top address back.
    line->OnEscape = [this] {
        ShowTopInAddressLine();
        viewer_->Select();
    };
    line_ = Insert(std::move(line));

    viewer_ = Insert(std::make_unique<TMemoryViewer>(
        tv::TRect(interior.a.x, interior.a.y + 1, interior.b.x, interior.b.y), source_));
    viewer_->OnScrolled = [this] { ShowTopInAddressLine(); };
    // The window opens at offset 0 of the program's segment.
    viewer_->GoTo({source_.ProgramSegment(), 0});
    ShowTopInAddressLine();
    viewer_->Select();
}

// With a program segment of 0B2C the base is B2C0, so linear B3C0 shows as 0B2C:0100. Linear 1234
// lies outside it and becomes 0123:0004. The segment is capped at FFFF, so linear 100005 becomes
// FFFF:0015.
void TMemoryWindow::GoTo(uint32_t linear) {
    const uint32_t program = uint32_t{source_.ProgramSegment()} * 16;
    if (linear >= program && linear - program < kSegmentSpan) {
        GoTo(SegmentedAddress{source_.ProgramSegment(), static_cast<uint16_t>(linear - program)});
        return;
    }
    const auto segment = static_cast<uint16_t>(std::min<uint32_t>(linear >> 4, 0xFFFF));
    GoTo(SegmentedAddress{segment, static_cast<uint16_t>(linear - uint32_t{segment} * 16)});
}

void TMemoryWindow::GoTo(SegmentedAddress address) {
    viewer_->GoTo(address);
    ShowTopInAddressLine();
}

void TMemoryWindow::Refresh() { viewer_->Refresh(); }

SegmentedAddress TMemoryWindow::Top() const { return viewer_->Top(); }

void TMemoryWindow::ShowTopInAddressLine() { line_->SetText(viewer_->Top().Text()); }

// On a refusal the window does not move and the line shows the old top; on success the focus goes
// back to the bytes.
void TMemoryWindow::AddressEntered() {
    const std::optional<SegmentedAddress> address = ParseMemoryAddress(line_->Data, source_);
    if (!address) {
        tv::MessageBox("\x03Invalid address", tv::mfError | tv::mfOKButton);
        ShowTopInAddressLine();
        return;
    }
    GoTo(*address);
    viewer_->Select();
}

void TMemoryWindow::HandleEvent(tv::TEvent& event) {
    // Before the address line, which takes Ctrl+G for Del.
    if (event.what == tv::evKeyDown && tv::IsCtrlLetterKey(event.keyDown.keyCode, tv::kbCtrlG)) {
        line_->Select();
        ClearEvent(event);
        return;
    }
    // Every other event takes the window's usual path.
    TDebugWindow::HandleEvent(event);
}

} // namespace kestrel
