// Construction, the buffer and the view basics of TTextEditor.

#include "editor/text_editor.hpp"

#include <algorithm>
#include <cstring>

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"

namespace kestrel {

// k counts ruler positions from 1, so positions 5, 10, ... 70 (indices 4, 9, ... 69) get 'x' and
// all others stay blank; TabToStop treats each non-blank as a stop.
std::string DefaultTabRuler() {
    std::string ruler(70, ' ');
    for (std::size_t k = 5; k <= ruler.size(); k += 5) ruler[k - 1] = 'x';
    return ruler;
}

// A virtual call from a base constructor would only reach this class's InitBuffer, so a derived
// class uses the deferred constructor and calls AttachBuffer itself.
TTextEditor::TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                         TLineColIndicator* indicator, uint16_t capacity)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, capacity, DeferBuffer{}) {
    AttachBuffer();
}

TTextEditor::TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                         TLineColIndicator* indicator, uint16_t capacity, DeferBuffer)
    : tv::TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), PosIndicator(indicator),
      BufCapacity(capacity) {
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
    Options |= tv::ofSelectable;
    EventMask = tv::evMouseDown | tv::evKeyDown | tv::evCommand | tv::evBroadcast | tv::evMouseWheel | tv::evPaste;
    ShowCursor();
    CanUndo = true;
}

void TTextEditor::AttachBuffer() {
    if (InitBuffer()) {
        IsValid = true;
    } else {
        // With capacity 0, SetTextLen below makes a zero-length gap; IsValid stays false, so Valid
        // reports the editor unusable.
        AskEditorDialog(dlgOutOfMemory);
        BufCapacity = 0;
    }
    SetTextLen(0);
    TabRuler = DefaultTabRuler();
}

TTextEditor::~TTextEditor() { DoneBuffer(); }

bool TTextEditor::InitBuffer() { return TextBuf.Resize(BufCapacity); }

void TTextEditor::DoneBuffer() { TextBuf.Clear(); }

// This buffer never grows: a size fits only when it is within the capacity fixed at construction.
bool TTextEditor::SetBufCapacity(uint16_t newSize) { return newSize <= BufCapacity; }

void TTextEditor::SetTextLen(uint16_t length) {
    TextLen = length;
    // The text occupies the top of the buffer and the caret is at 0, so all free space is the gap:
    // capacity 100 and length 30 give a gap of 70, with the text at indices 70 to 99.
    GapLen = static_cast<uint16_t>(BufCapacity - length);
    SelBegin = SelEnd = CaretOfs = 0;
    CaretPos = {0, 0};
    ScrollOfs = {0, 0};
    // One more line than carriage returns: "ab\r\ncd" has one CR and therefore two lines.
    TextExtent = {kTextExtentX, CountLines({TextBuf.data() + GapLen, length}) + 1};
    CacheLine = 0;
    CacheLineOfs = 0;
    UndoDelLen = 0;
    UndoInsLen = 0;
    Modified = false;
    Update(ufView);
}

// The gap splits the text at CaretOfs, so the range is copied in up to two pieces: with CaretOfs
// 5, offsets 3 to 7 copy 3..4 from before the gap and 5..7 from index 5 + GapLen.
std::string TTextEditor::TextRange(uint16_t from, uint16_t to) const {
    to = std::min(to, TextLen);
    std::string s;
    if (from >= to) return s;
    s.reserve(to - from);
    if (from < CaretOfs) s.append(TextBuf.data() + from, std::min(to, CaretOfs) - from);
    if (to > CaretOfs) {
        const uint16_t start = std::max(from, CaretOfs);
        s.append(TextBuf.data() + BufIndex(start), to - start);
    }
    return s;
}

std::string_view TTextEditor::TextAfterGap() const {
    return {TextBuf.data() + CaretOfs + GapLen, static_cast<std::size_t>(TextLen - CaretOfs)};
}

void TTextEditor::MoveBytes(std::size_t to, std::size_t from, std::size_t count) {
    // memmove allows the source and destination to overlap, as happens when the gap shifts.
    if (count != 0 && to != from) std::memmove(TextBuf.data() + to, TextBuf.data() + from, count);
}

int TTextEditor::CountLines(std::span<const char> block) {
    return static_cast<int>(std::count(block.begin(), block.end(), '\r'));
}

bool TTextEditor::Valid(uint16_t) { return IsValid; }

tv::TPalette TTextEditor::GetPalette() const { return tv::TPalette("\x06\x07"); }

void TTextEditor::ChangeBounds(const tv::TRect& bounds) {
    SetBounds(bounds);
    // Clamps the scroll so that the view does not run past the text: with extent 10 lines and
    // height 25, min gives -15 and max raises it to 0.
    ScrollOfs.x = std::max(0, std::min(ScrollOfs.x, TextExtent.x - Size.x));
    ScrollOfs.y = std::max(0, std::min(ScrollOfs.y, TextExtent.y - Size.y));
    Update(ufView);
}

} // namespace kestrel
