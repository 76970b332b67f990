#pragma once
// The text-editing view: one text of up to 65,520 bytes in a gap buffer, a
// caret, a selection, a one-step undo record, clipboard transfer, and the
// scroll bars and line:column indicator that follow it.
//
// Buffer layout (offsets never count the gap; the caret is the gap):
//   [0, CaretOfs)                                  text before the caret
//   [CaretOfs, CaretOfs + GapLen - UndoDelLen)     free
//   [CaretOfs + GapLen - UndoDelLen, + UndoDelLen) text deleted since the caret
//                                                  last moved, in text order
//   [CaretOfs + GapLen, BufCapacity)               text after the caret

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sys/budget_buffer.hpp"
#include "tv/draw_buffer.hpp"
#include "tv/views/view.hpp"

namespace tv {
class TScrollBar;
}

namespace kestrel {

class TLineColIndicator;

// What Update must refresh: only the caret (with the indicator, scroll bars
// and command states), also the caret's line, or the whole view.
enum : uint8_t {
    ufCaret = 1,
    ufLine = 2,
    ufView = 4,
};

// How SetCaret treats the selection.
enum : uint8_t {
    selExtend = 1, // keep the anchor, move the other end
    selLines = 2,  // widen to whole lines (double click)
};

// The largest text an editor holds: offsets and counts are 16-bit.
inline constexpr uint16_t kMaxTextLen = 65520;
// The widest line that can be scrolled to.
inline constexpr int kTextExtentX = 256;
// A typed character is refused on a line already longer than this.
inline constexpr int kMaxTypedLineLen = 252;
// So typing makes lines of at most this many bytes, and pasting keeps to it.
inline constexpr int kMaxLineLen = kMaxTypedLineLen + 1;
// How the text ends its lines, whatever the file on disk does.
inline constexpr std::string_view kLineBreak = "\r\n";

class TTextEditor : public tv::TView {
public:
    TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                TLineColIndicator* indicator, uint16_t capacity);
    ~TTextEditor() override;

    // ---- TView --------------------------------------------------------------
    void ChangeBounds(const tv::TRect& bounds) override;
    void Draw() override;
    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    bool Valid(uint16_t command) override;

    // ---- the editor's own virtual operations ---------------------------------
    // Turns a key event into a command event, or swallows a prefix key.
    virtual void ConvertEvent(tv::TEvent& event);
    virtual void DoneBuffer();
    // Allocates the buffer; false when the budget cannot give it.
    virtual bool InitBuffer();
    // Inserts the other editor's selection in place of this one's.
    virtual bool InsertFrom(TTextEditor& editor);
    // Whether the buffer can hold newSize bytes (a growing buffer resizes).
    virtual bool SetBufCapacity(uint16_t newSize);
    virtual void UpdateCommands();
    virtual void DoUpdate();
    virtual void DrawLines(int y, int count, uint16_t lineOfs);
    // Fills cells 0 .. width - 1 with the line at lineOfs; colors holds the
    // normal attribute in its low byte and the selected one in its high byte.
    virtual void FormatLine(tv::TDrawBuffer& b, uint16_t lineOfs, int width, uint16_t colors);
    // Recolours a formatted line of 256 cells in place; plain text has no colouring.
    virtual void ColourLine(tv::TDrawBuffer& b);
    // Marks a formatted and coloured line as a whole (line counts from 0).
    virtual void MarkLine(tv::TDrawBuffer& b, int line);
    // An edit that began on `line` (at its very start when `atLineStart`)
    // took out `removed` line breaks and put in `added`.
    virtual void LinesChanged(int line, bool atLineStart, int removed, int added);
    virtual void Update(uint8_t flags);

    // ---- buffer -------------------------------------------------------------
    // Declares that length bytes of text stand at the top of the buffer and
    // resets every position.
    void SetTextLen(uint16_t length);
    std::size_t BufIndex(uint16_t p) const { return p < CaretOfs ? p : static_cast<std::size_t>(p) + GapLen; }
    // The byte at an offset; 0 at or after the end of the text.
    uint8_t CharAt(uint16_t p) const { return p < TextLen ? static_cast<uint8_t>(TextBuf[BufIndex(p)]) : 0; }
    // The text from one offset up to another, without the gap.
    std::string TextRange(uint16_t from, uint16_t to) const;
    std::string Text() const { return TextRange(0, TextLen); }
    // The text before and after the gap, as a file is written.
    std::string_view TextBeforeGap() const { return {TextBuf.data(), CaretOfs}; }
    std::string_view TextAfterGap() const;

    // ---- positions ------------------------------------------------------------
    uint16_t LineStartOf(uint16_t p) const;
    uint16_t LineEndOf(uint16_t p) const;
    uint16_t NextCharOf(uint16_t p) const;
    uint16_t PrevCharOf(uint16_t p) const;
    uint16_t NextLineOf(uint16_t p) const;
    uint16_t PrevLineOf(uint16_t p) const;
    int ColumnAt(uint16_t lineOfs, uint16_t p) const;
    uint16_t OffsetAtColumn(uint16_t lineOfs, int column) const;
    uint16_t MoveLines(uint16_t p, int count) const;
    uint16_t WordLeftOf(uint16_t p) const;
    uint16_t WordRightOf(uint16_t p) const;
    // The number of carriage returns in a block.
    static int CountLines(std::span<const char> block);

    // ---- editing ------------------------------------------------------------
    // Replaces the selection (possibly empty) by the block; every change of
    // the text goes through here. False, with the text unchanged, when it
    // would not fit.
    bool InsertBlock(std::string_view block, bool allowUndo, bool selectText);
    bool InsertText(std::string_view text, bool selectText);
    void DeleteSelection();
    void DeleteRange(uint16_t from, uint16_t to, bool deleteSelectionInstead);
    void Undo();
    // Starts a new undo record, as moving the caret does.
    void EndUndoRecord();
    // Text pasted into the terminal, in place of the selection: one insertion
    // and one undo step, bytes as pasted, line ends as the editor keeps them.
    // Refused whole, with the text unchanged, when a line would grow past
    // kMaxLineLen or the text past kMaxTextLen.
    bool InsertPaste(const tv::TPaste& paste, bool centerCaret);

    // ---- selection and caret --------------------------------------------------
    void SetSelection(uint16_t newBegin, uint16_t newEnd, bool caretAtBegin);
    void SetCaret(uint16_t p, uint8_t selectMode);
    void StartSelection();
    void HideSelection();
    bool HasSelection() const { return SelBegin != SelEnd; }

    // ---- clipboard ------------------------------------------------------------
    bool IsClipboard() const;
    bool ClipCopy();
    void ClipCut();
    void ClipPaste();

    // ---- editing commands (the key tables' commands) --------------------------
    void NewLine(uint8_t selectMode);
    void TrimTrailingBlanks(uint8_t selectMode);
    void TabToStop(uint8_t selectMode);
    void CopyWordToClipboard();
    void ToggleOverwrite();
    void GoToLineNumber(uint8_t selectMode);
    void ScrollLineDown();
    void ScrollLineUp();
    // A typed character; refused on a line that is too long already.
    void TypeChar(uint8_t c, bool centerCaret);

    // ---- search and tab settings ----------------------------------------------
    // Selects the next occurrence at or after the caret.
    bool Search(std::string_view text, uint16_t options);
    void FindCmd();
    void ReplaceCmd();
    void DoSearchReplace();
    void TabSettingsCmd();

    // ---- view -------------------------------------------------------------------
    bool CaretVisible() const;
    void TrackCaret(bool center);
    void ScrollTo(int x, int y);
    uint16_t MouseOffset(tv::TPoint where);
    void Lock();
    void Unlock();
    void SetCmdState(uint16_t command, bool enable);

    // ---- fields, in the classic order -------------------------------------------
    tv::TScrollBar* HScrollBar = nullptr;
    tv::TScrollBar* VScrollBar = nullptr;
    TLineColIndicator* PosIndicator = nullptr;
    BudgetBuffer TextBuf;
    uint16_t BufCapacity = 0;
    uint16_t TextLen = 0;
    uint16_t GapLen = 0;
    uint16_t SelBegin = 0;
    uint16_t SelEnd = 0;
    uint16_t CaretOfs = 0;
    tv::TPoint CaretPos;
    tv::TPoint ScrollOfs;
    tv::TPoint TextExtent;
    int CacheLine = 0;
    uint16_t CacheLineOfs = 0;
    uint16_t UndoDelLen = 0;
    uint16_t UndoInsLen = 0;
    bool IsValid = false;
    bool CanUndo = true;
    bool Modified = false;
    // One more with every edit, so that a watcher sees a change without comparing texts.
    std::uint32_t ChangeCount = 0;
    bool Selecting = false;
    bool Overwrite = false;
    bool AutoIndent = false;
    std::string JumpLineText;
    std::string TabRuler;
    uint16_t KeyPrefix = 0;
    uint8_t LockDepth = 0;
    uint8_t PendingUpdates = 0;

protected:
    struct DeferBuffer {};
    // Builds the view without a buffer; the derived constructor calls
    // AttachBuffer once its own InitBuffer is in place.
    TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                TLineColIndicator* indicator, uint16_t capacity, DeferBuffer);
    void AttachBuffer();

    // Moves bytes inside the buffer (regions may overlap).
    void MoveBytes(std::size_t to, std::size_t from, std::size_t count);

private:
    void ExecuteCommand(uint16_t command, uint8_t selectMode);
    void TrackMouse(tv::TEvent& event, uint8_t selectMode);
    void ScrollBarChanged(tv::TEvent& event);
    static bool IsDispatchedCommand(uint16_t command);
};

// The tab ruler a new editor starts with: a stop every fifth column up to 70.
std::string DefaultTabRuler();

} // namespace kestrel
