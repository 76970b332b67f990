#include "tv/controls/cluster.hpp"

#include <algorithm>
#include <cstring>

#include "tv/controls/control_keys.hpp"
#include "tv/keys.hpp"
#include "tv/views/group.hpp"

namespace tv {

TCluster::TCluster(const TRect& bounds, std::vector<std::string> strings) : TView(bounds), Strings(std::move(strings)) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    State |= sfCursorVis;
    SetCursor(2, 0);
}

size_t TCluster::DataSize() { return sizeof(Value); }

void TCluster::GetData(std::span<std::byte> rec) {
    if (rec.size() >= sizeof(Value)) std::memcpy(rec.data(), &Value, sizeof(Value));
}

void TCluster::SetData(std::span<const std::byte> rec) {
    if (rec.size() >= sizeof(Value)) std::memcpy(&Value, rec.data(), sizeof(Value));
    DrawView();
}

TPalette TCluster::GetPalette() const { return TPalette("\x10\x11\x12\x12\x1F"); }

bool TCluster::Mark(int) { return false; }
void TCluster::Press(int) {}
void TCluster::MovedTo(int) {}

void TCluster::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState == sfSelected) DrawView();
}

TRect TCluster::content() const {
    TRect r = GetExtent();
    if (Options & ofFramed) r.grow(-1, -1);
    return r;
}

int TCluster::Row(int item) const {
    const int height = std::max(1, content().size().y);
    return content().a.y + item % height;
}

// Items fill a column from the top; a new column starts six cells right of
// the widest text of the one before.
int TCluster::Column(int item) const {
    const int height = std::max(1, content().size().y);
    int col = content().a.x;
    int width = 0;
    for (int i = 0; i < item; ++i) {
        if (i < count()) width = std::max(width, CStrLen(Strings[static_cast<size_t>(i)]));
        if ((i + 1) % height == 0) {
            col += width + 6;
            width = 0;
        }
    }
    return col;
}

int TCluster::FindSel(TPoint p) const {
    const TRect r = content();
    if (!r.contains(p)) return -1;
    const int height = std::max(1, r.size().y);
    int i = 0;
    while (i + height < count() && p.x >= Column(i + height)) i += height;
    const int s = i + (p.y - r.a.y);
    return s < count() ? s : -1;
}

void TCluster::drawFrame() {
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    TDrawBuffer b;
    b.moveChar(0, '\xC4', color, Size.x);
    b.putChar(0, '\xDA');
    b.putChar(Size.x - 1, '\xBF');
    WriteLine(0, 0, Size.x, 1, b);
    b.putChar(0, '\xC0');
    b.putChar(Size.x - 1, '\xD9');
    WriteLine(0, Size.y - 1, Size.x, 1, b);
    for (int y = 1; y < Size.y - 1; ++y) {
        WriteChar(0, y, '\xB3', 1, 1);
        WriteChar(Size.x - 1, y, '\xB3', 1, 1);
    }
}

void TCluster::DrawBox(std::string_view icon, std::string_view marker) {
    const uint16_t cNorm = GetColor(0x0301);
    const uint16_t cSel = GetColor(0x0402);
    const TRect r = content();
    for (int y = r.a.y; y < r.b.y; ++y) {
        TDrawBuffer b;
        b.moveChar(0, ' ', static_cast<uint8_t>(cNorm), r.size().x);
        for (int cur = y - r.a.y; cur < count(); cur += std::max(1, r.size().y)) {
            const int col = Column(cur) - r.a.x;
            if (col >= r.size().x) continue;
            const uint16_t color = (cur == Sel && (State & sfFocused)) ? cSel : cNorm;
            b.moveChar(col, ' ', static_cast<uint8_t>(color), r.size().x - col);
            b.moveCStr(col, icon, color);
            b.putChar(col + 2, marker[Mark(cur) ? 1 : 0]);
            b.moveCStr(col + 5, Strings[static_cast<size_t>(cur)], color);
            if (ShowMarkers && (State & sfFocused) && cur == Sel) {
                b.putChar(col, '\x10');
                b.putChar(Column(cur + r.size().y) - r.a.x - 1, '\x11');
            }
        }
        WriteBuf(r.a.x, y, r.size().x, 1, b);
    }
    if (Options & ofFramed) drawFrame();
    SetCursor(Column(Sel) + 2, Row(Sel));
}

void TCluster::moveSel(int steps, int s) {
    if (steps <= count()) {
        Sel = s;
        MovedTo(Sel);
        DrawView();
    }
}

bool TCluster::arrowKey(uint16_t keyCode) {
    if (!(State & sfFocused) || count() == 0) return false;
    const int height = std::max(1, content().size().y);
    int s = Sel;
    switch (CtrlToArrow(keyCode)) {
    case kbUp: s = s > 0 ? s - 1 : count() - 1; break;
    case kbDown: s = s + 1 < count() ? s + 1 : 0; break;
    case kbRight:
        s += height;
        if (s >= count()) {
            s = (s + 1) % height;
            if (s >= count()) s = 0;
        }
        break;
    case kbLeft:
        if (s > 0) {
            s -= height;
            if (s < 0) {
                s = ((count() + height - 1) / height) * height + s - 1;
                if (s >= count()) s = count() - 1;
            }
        } else {
            s = count() - 1;
        }
        break;
    default: return false;
    }
    moveSel(1, s);
    return true;
}

bool TCluster::hotKeyPressed(const TEvent& event) {
    const bool plain = (Owner != nullptr && Owner->phase == Phase::phPostProcess) || (State & sfFocused);
    for (int i = 0; i < count(); ++i) {
        if (!MatchesHotKey(HotKey(Strings[static_cast<size_t>(i)]), event.keyDown.keyCode, plain)) continue;
        if (Focus()) {
            Sel = i;
            MovedTo(Sel);
            Press(Sel);
            DrawView();
        }
        return true;
    }
    if (event.keyDown.charCode() == ' ' && (State & sfFocused)) {
        Press(Sel);
        DrawView();
        return true;
    }
    return false;
}

void TCluster::handleMouse(TEvent& event) {
    if (const int i = FindSel(MakeLocal(event.mouse.where)); i != -1) Sel = i;
    DrawView();
    do {
        if (FindSel(MakeLocal(event.mouse.where)) == Sel)
            ShowCursor();
        else
            HideCursor();
    } while (MouseEvent(event, evMouseMove));
    ShowCursor();
    if (FindSel(MakeLocal(event.mouse.where)) == Sel && Sel < count()) {
        Press(Sel);
        DrawView();
    }
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!(Options & ofSelectable)) return;
    if (event.what == evMouseDown) {
        handleMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        if (arrowKey(event.keyDown.keyCode) || hotKeyPressed(event)) ClearEvent(event);
    }
}

} // namespace tv
