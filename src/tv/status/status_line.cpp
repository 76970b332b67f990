/*
 * Builds and runs the status line. Definitions form a linked list of help-context ranges, and
 * FindItems picks the first one whose range holds HelpCtx. DrawSelect lays out that definition's
 * item chain, ItemMouseIsIn hit-tests it, and HandleEvent matches keys against it. Update chooses
 * the chain again whenever the top view's help context changes.
 */
#include "tv/status/status_line.hpp"

#include "tv/keys.hpp"

namespace tv {

std::unique_ptr<TStatusDef> NewStatusDef(uint16_t min, uint16_t max, std::unique_ptr<TStatusItem> items,
                                         std::unique_ptr<TStatusDef> next) {
    auto d = std::make_unique<TStatusDef>();
    d->Min = min;
    d->Max = max;
    d->Items = std::move(items);
    d->Next = std::move(next);
    return d;
}

std::unique_ptr<TStatusItem> NewStatusKey(std::string text, uint16_t keyCode, uint16_t command,
                                          std::unique_ptr<TStatusItem> next) {
    auto i = std::make_unique<TStatusItem>();
    i->Text = std::move(text);
    i->KeyCode = keyCode;
    i->Command = command;
    i->Next = std::move(next);
    return i;
}

std::unique_ptr<TStatusItem> StdStatusKeys(std::unique_ptr<TStatusItem> next) {
    // Every text here is empty, so these items match keys but take no room on the line; next
    // follows Shift+F6.
    return NewStatusKey(
        "", kbAltX, cmQuit,
        NewStatusKey("", kbF10, cmMenu,
                     NewStatusKey("", kbAltF3, cmClose,
                                  NewStatusKey("", kbF5, cmZoom,
                                               NewStatusKey("", kbCtrlF5, cmResize,
                                                            NewStatusKey("", kbF6, cmNext,
                                                                         NewStatusKey("", kbShiftF6, cmPrev,
                                                                                      std::move(next))))))));
}

TStatusLine::TStatusLine(const TRect& bounds, std::unique_ptr<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
    // ofPreProcess lets the line see keys before the focused view does; the broadcast mask lets it
    // hear command-set changes.
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

TStatusLine::~TStatusLine() = default;

TPalette TStatusLine::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07"); }

void TStatusLine::FindItems() {
    TStatusDef* p = defs_.get();
    while (p != nullptr && (HelpCtx < p->Min || HelpCtx > p->Max)) p = p->Next.get();
    // When no definition matches, Items is null, so no labels are drawn and no keys are matched.
    Items = p ? p->Items.get() : nullptr;
}

void TStatusLine::Draw() { DrawSelect(selected_); }

void TStatusLine::DrawSelect(TStatusItem* selected) {
    TDrawBuffer b;
    const uint16_t cNormal = GetColor(0x0301);
    const uint16_t cSelect = GetColor(0x0604);
    const uint16_t cNormDisabled = GetColor(0x0202);
    const uint16_t cSelDisabled = GetColor(0x0505);
    b.MoveChar(0, ' ', static_cast<uint8_t>(cNormal), Size.x);
    int i = 0;
    for (TStatusItem* t = Items; t != nullptr; t = t->Next.get()) {
        if (t->Text.empty()) continue;
        const int l = CStrLen(t->Text);
        // Each labelled item takes its width plus a blank on each side: with i at 0 and width 4 it
        // fills columns 0 to 5, and the next item starts at 6. A skipped item leaves i past
        // Size.x, so no item after it fits.
        if (i + l < Size.x) {
            uint16_t color;
            if (CommandEnabled(t->Command))
                color = t == selected ? cSelect : cNormal;
            else
                color = t == selected ? cSelDisabled : cNormDisabled;
            b.MoveChar(i, ' ', static_cast<uint8_t>(color), 1);
            b.MoveCStr(i + 1, t->Text, color);
            b.MoveChar(i + l + 1, ' ', static_cast<uint8_t>(color), 1);
        }
        i += l + 2;
    }
    // A hint is drawn only when at least three columns are left; it comes after the two-byte
    // separator and is cut to the remaining width.
    if (i < Size.x - 2) {
        std::string hint = Hint(HelpCtx);
        if (!hint.empty()) {
            b.MoveStr(i, "\xB3 ", static_cast<uint8_t>(cNormal));
            i += 2;
            if (static_cast<int>(hint.size()) + i > Size.x) hint.resize(static_cast<size_t>(Size.x - i));
            b.MoveStr(i, hint, static_cast<uint8_t>(cNormal));
        }
    }
    WriteLine(0, 0, Size.x, 1, b);
}

TStatusItem* TStatusLine::ItemMouseIsIn(TPoint mouse) {
    if (mouse.y != 0) return nullptr;
    int i = 0;
    for (TStatusItem* t = Items; t != nullptr; t = t->Next.get()) {
        if (t->Text.empty()) continue;
        // Uses the same column layout as DrawSelect, and hidden items take no columns there
        // either.
        const int k = i + CStrLen(t->Text) + 2;
        if (mouse.x >= i && mouse.x < k) return t;
        i = k;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        TStatusItem* t = nullptr;
        // Tracks the pointer for as long as MouseEvent returns move events, redrawing only when
        // the item under it changes. The item under the pointer at the end is the one whose
        // command is sent.
        do {
            const TPoint mouse = MakeLocal(event.mouse.where);
            TStatusItem* now = ItemMouseIsIn(mouse);
            if (t != now) {
                t = now;
                selected_ = t;
                DrawView();
            }
        } while (MouseEvent(event, evMouseMove));
        if (t != nullptr && CommandEnabled(t->Command)) {
            PutEvent(TEvent::Command(t->Command));
        }
        selected_ = nullptr;
        ClearEvent(event);
        DrawView();
        break;
    }
    case evKeyDown:
        for (TStatusItem* t = Items; t != nullptr; t = t->Next.get()) {
            if (event.keyDown.keyCode == t->KeyCode && CommandEnabled(t->Command)) {
                // The key event becomes the command in place and goes on through dispatch, so
                // hidden keys work too; a key whose command is disabled passes on unchanged.
                event.what = evCommand;
                event.message = {t->Command, nullptr};
                return;
            }
        }
        break;
    case evBroadcast:
        // Redraws so that items change colour as their commands are enabled or disabled.
        if (event.message.command == cmCommandSetChanged) DrawView();
        break;
    default: break;
    }
}

std::string TStatusLine::Hint(uint16_t) { return {}; }

void TStatusLine::Update() {
    TView* p = TopView();
    // Without a top view the context is hcNoContext; nothing is redone unless the context changed.
    const uint16_t h = p ? p->GetHelpCtx() : static_cast<uint16_t>(hcNoContext);
    if (HelpCtx != h) {
        HelpCtx = h;
        FindItems();
        DrawView();
    }
}

} // namespace tv
