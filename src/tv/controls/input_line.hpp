#pragma once
// A one-line text editor of at most MaxLen characters that scrolls
// horizontally. New data and the focus select the whole text, so the first
// key typed replaces it. Keys: arrows, Home, End, Ctrl+Left/Right (words),
// Del, Backspace, Ctrl+Y (clear), Ins (insert/overwrite), Shift with the
// movement keys to select; the mouse places the cursor, drags a selection,
// and a double click selects everything.

#include <string>

#include "tv/views/view.hpp"

namespace tv {

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int maxLen);

    // The record is a text field of MaxLen + 1 bytes.
    size_t DataSize() override;
    void GetData(std::span<std::byte> rec) override;
    void SetData(std::span<const std::byte> rec) override;

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    void SelectAll(bool enable);
    // Replaces the text (cut to MaxLen) and selects it all.
    void SetText(std::string_view text);

    std::string Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;
    int SelStart = 0;
    int SelEnd = 0;

protected:
    bool CanScroll(int delta) const;

private:
    int Length() const { return static_cast<int>(Data.size()); }
    int MouseDelta(const TEvent& event) const;
    int MousePos(const TEvent& event) const;
    void DeleteSelect();
    void AdjustSelectBlock();
    void HandleMouse(TEvent& event);
    // Answers false for a key that is not the input line's.
    bool EditKey(const TEvent& event);
    bool MoveKey(uint16_t keyCode);
    void TypeChar(char c);
    void PasteText(std::string_view text);
    void KeepCursorVisible();

    int anchor_ = 0;
};

} // namespace tv
