// A source file from anywhere, loaded into a source editor as a file is,
// then edited by operations that the rest of the bytes choose: typing,
// inserting, deleting, caret moves and selections, undo, the clipboard,
// pastes from the terminal, and the editor's own keys and commands. After
// each one the gap buffer must still describe the text that a plain string
// edited the same way holds, and the caret's line and column, the line
// count and the colouring of the caret's line must follow it.

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "editor/editor_commands.hpp"
#include "editor/editor_globals.hpp"
#include "editor/source_editor.hpp"
#include "editor/text_file_io.hpp"
#include "fuzz_target.hpp"
#include "tv/commands.hpp"
#include "tv/draw_buffer.hpp"

namespace {

using fuzz::Require;
using kestrel::TSourceEditor;
using kestrel::TTextEditor;

// The commands an editor takes from its keys and the Edit menu; none of
// them opens a dialog that waits or starts a program.
constexpr std::array<uint16_t, 33> kEditorCommands = {
    tv::cmCut,
    tv::cmCopy,
    tv::cmPaste,
    tv::cmUndo,
    tv::cmClear,
    kestrel::cmCaretToViewBottom,
    kestrel::cmCaretToViewTop,
    kestrel::cmToggleAutoIndent,
    kestrel::cmGotoLine,
    kestrel::cmScrollDown,
    kestrel::cmScrollUp,
    kestrel::cmCopyWord,
    kestrel::cmTab,
    kestrel::cmMoveCharLeft,
    kestrel::cmMoveCharRight,
    kestrel::cmMoveWordLeft,
    kestrel::cmMoveWordRight,
    kestrel::cmMoveLineStart,
    kestrel::cmMoveLineEnd,
    kestrel::cmMoveLineUp,
    kestrel::cmMoveLineDown,
    kestrel::cmMovePageUp,
    kestrel::cmMovePageDown,
    kestrel::cmMoveTextStart,
    kestrel::cmMoveTextEnd,
    kestrel::cmNewLine,
    kestrel::cmDeleteCharLeft,
    kestrel::cmDeleteCharRight,
    kestrel::cmDeleteWord,
    kestrel::cmDeleteToLineStart,
    kestrel::cmDeleteToLineEnd,
    kestrel::cmDeleteLine,
    kestrel::cmToggleOverwrite,
};

// Enough for undo records that span several operations, few enough that
// a text near the limit stays quick to check after each.
constexpr int kMaxOperations = 32;

// Hands out the input's bytes; zeros once they are used up.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    bool Done() const { return next_ >= data_.size(); }
    uint8_t Byte() { return next_ < data_.size() ? data_[next_++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    std::string Bytes(std::size_t count) {
        count = std::min(count, data_.size() - std::min(next_, data_.size()));
        std::string text(data_.begin() + static_cast<std::ptrdiff_t>(next_),
                         data_.begin() + static_cast<std::ptrdiff_t>(next_ + count));
        next_ += count;
        return text;
    }

private:
    std::span<const uint8_t> data_;
    std::size_t next_ = 0;
};

int CountCarriageReturns(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\r')); }

// The buffer's own bookkeeping, whatever the text.
void RequireConsistent(TTextEditor& e) {
    Require(e.TextLen <= kestrel::kMaxTextLen);
    Require(uint32_t{e.TextLen} + e.GapLen == e.BufCapacity);
    Require(e.TextBuf.size() >= e.BufCapacity);
    Require(e.CaretOfs <= e.TextLen);
    Require(e.SelBegin <= e.SelEnd && e.SelEnd <= e.TextLen);
    Require(e.UndoDelLen <= e.GapLen);
    Require(e.UndoInsLen <= e.CaretOfs);
    const std::string_view before = e.TextBeforeGap();
    const std::string_view after = e.TextAfterGap();
    Require(before.size() + after.size() == e.TextLen);
    Require(e.TextRange(0, e.CaretOfs) == before);
    Require(e.TextExtent.y == CountCarriageReturns(before) + CountCarriageReturns(after) + 1);
    Require(e.CaretPos.y == CountCarriageReturns(before));
    Require(e.CaretPos.x == e.ColumnAt(e.LineStartOf(e.CaretOfs), e.CaretOfs));
    Require(e.ScrollOfs.y >= 0 && e.ScrollOfs.y <= std::max(0, e.TextExtent.y - e.Size.y));
    // The caret's line is drawn (and coloured) from the buffer.
    tv::TDrawBuffer line;
    e.FormatLine(line, e.LineStartOf(e.CaretOfs), kestrel::kTextExtentX, 0x7F70);
    e.ColourLine(line);
}

// The text a plain string holds, edited alongside the editor, and what an
// Undo would give back: the text as it was when the editor's undo record
// was last empty (unknown after an operation the model does not follow).
class EditingModel {
public:
    explicit EditingModel(TTextEditor& e) : e_(e), text_(e.Text()), undoText_(text_) {}

    void Replace(uint16_t from, uint16_t to, std::string_view with) {
        text_.replace(from, static_cast<std::size_t>(to - from), with);
    }
    void StartUndoRecord() { StartUndoRecord(text_); }
    void StartUndoRecord(std::string before) {
        undoText_ = std::move(before);
        undoKnown_ = true;
    }
    void Undo() {
        if (undoKnown_)
            text_ = undoText_;
        else
            Follow();
    }
    // After an operation the model does not follow: the editor says what the text is.
    void Follow() {
        text_ = e_.Text();
        undoKnown_ = false;
    }
    void Check() {
        RequireConsistent(e_);
        Require(e_.TextLen == text_.size() && e_.TextBeforeGap() == std::string_view(text_).substr(0, e_.CaretOfs) &&
                e_.TextAfterGap() == std::string_view(text_).substr(e_.CaretOfs));
        if (e_.UndoDelLen == 0 && e_.UndoInsLen == 0) StartUndoRecord();
    }

private:
    TTextEditor& e_;
    std::string text_;
    std::string undoText_;
    bool undoKnown_ = true;
};

// Replaces the selection by a block, as typing and inserting do.
void InsertOperation(TTextEditor& e, EditingModel& model, std::string_view block) {
    const uint16_t from = e.SelBegin;
    const uint16_t to = e.SelEnd;
    if (e.InsertText(block, false)) model.Replace(from, to, block);
}

// Deletes [from, to) around the caret, or the selection when asked to.
void DeleteOperation(TTextEditor& e, EditingModel& model, uint16_t from, uint16_t to, bool selectionInstead) {
    if (selectionInstead && e.HasSelection()) {
        from = e.SelBegin;
        to = e.SelEnd;
    }
    e.DeleteRange(from, to, selectionInstead);
    model.Replace(from, to, {});
}

void CopyOperation(TTextEditor& e, bool cut, EditingModel& model) {
    const uint16_t from = e.SelBegin;
    const uint16_t to = e.SelEnd;
    const std::string selected = e.TextRange(from, to);
    if (!e.ClipCopy()) return;
    // What a later paste takes is the copy, selected in the clipboard.
    const TTextEditor& clipboard = *kestrel::Editors().ClipboardEditor;
    Require(clipboard.TextRange(clipboard.SelBegin, clipboard.SelEnd) == selected);
    if (!cut) return;
    e.DeleteSelection();
    model.Replace(from, to, {});
}

void PasteOperation(TTextEditor& e, EditingModel& model) {
    TTextEditor& clipboard = *kestrel::Editors().ClipboardEditor;
    const std::string pasted = clipboard.TextRange(clipboard.SelBegin, clipboard.SelEnd);
    const uint16_t from = e.SelBegin;
    const uint16_t to = e.SelEnd;
    if (e.InsertFrom(clipboard)) model.Replace(from, to, pasted);
}

void TerminalPasteOperation(TTextEditor& e, EditingModel& model, std::string text, bool truncated) {
    const uint16_t from = e.SelBegin;
    const uint16_t to = e.SelEnd;
    std::string block;
    for (char c : text) block += c == '\n' ? std::string(kestrel::kLineBreak) : std::string(1, c);
    std::string before = e.Text();
    // An empty paste leaves the selection alone.
    const bool empty = text.empty();
    if (!e.InsertPaste({std::move(text), truncated}, false) || empty) return;
    model.Replace(from, to, block);
    // A paste is an undo step of its own.
    model.StartUndoRecord(std::move(before));
}

void RunOperation(TSourceEditor& e, EditingModel& model, ByteReader& in) {
    const uint8_t op = in.Byte();
    switch (op % 14) {
    case 0: InsertOperation(e, model, in.Bytes(in.Byte() % 16)); break;
    case 1: {
        // Runs of one byte; big ones (rarely, as each later check reads
        // the whole text) reach the limit of the text, in lines of a
        // usual length.
        const bool big = (op & 0x80) != 0;
        const std::size_t count = std::size_t{in.Word()} % (big ? 20000 : 256);
        std::string block(count, static_cast<char>(in.Byte()));
        for (std::size_t i = 62; big && i + 1 < block.size(); i += 64) block.replace(i, 2, kestrel::kLineBreak);
        InsertOperation(e, model, block);
        break;
    }
    case 2: DeleteOperation(e, model, e.PrevCharOf(e.CaretOfs), e.CaretOfs, true); break;
    case 3: DeleteOperation(e, model, e.CaretOfs, e.NextCharOf(e.CaretOfs), true); break;
    case 4: DeleteOperation(e, model, e.LineStartOf(e.CaretOfs), e.NextLineOf(e.CaretOfs), false); break;
    case 5: e.SetCaret(static_cast<uint16_t>(in.Word() % (e.TextLen + 1)), in.Byte() & 3); break;
    case 6: {
        auto a = static_cast<uint16_t>(in.Word() % (e.TextLen + 1));
        auto b = static_cast<uint16_t>(in.Word() % (e.TextLen + 1));
        if (a > b) std::swap(a, b);
        e.SetSelection(a, b, (in.Byte() & 1) != 0);
        break;
    }
    case 7:
        e.Undo();
        model.Undo();
        break;
    case 8: CopyOperation(e, (op & 0x80) != 0, model); break;
    case 9: PasteOperation(e, model); break;
    case 10: {
        const bool truncated = (in.Byte() & 0x0F) == 0;
        TerminalPasteOperation(e, model, in.Bytes(in.Byte() % 64), truncated);
        break;
    }
    case 11: {
        tv::TEvent event = tv::TEvent::Command(kEditorCommands[in.Byte() % kEditorCommands.size()]);
        e.HandleEvent(event);
        model.Follow();
        break;
    }
    case 12: {
        tv::TEvent event = tv::TEvent::Key(in.Word(), in.Byte() & 3);
        e.HandleEvent(event);
        model.Follow();
        break;
    }
    default: {
        // Search (and replace, without asking) for a few bytes.
        auto& globals = kestrel::Editors();
        globals.EditFlags = static_cast<uint16_t>(in.Byte() & 0x1B);
        globals.FindText = in.Bytes(in.Byte() % 4);
        globals.ReplaceText = in.Bytes(in.Byte() % 4);
        tv::TEvent event = tv::TEvent::Command(kestrel::cmSearchAgain);
        e.HandleEvent(event);
        model.Follow();
        break;
    }
    }
    model.Check();
}

void FuzzSourceEditing(std::span<const uint8_t> data) {
    ByteReader in(data);
    // The file's length comes first; one beyond the input (as random bytes
    // mostly give) leaves half of the rest to the operations.
    const std::size_t length = in.Word();
    const std::size_t rest = data.size() - std::min<std::size_t>(data.size(), 2);
    const std::string file = in.Bytes(length <= rest ? length : rest / 2);
    kestrel::Editors() = kestrel::EditorGlobals{};
    const tv::TRect bounds{0, 0, 40, 8};
    TSourceEditor clipboard(bounds, nullptr, nullptr, nullptr, "");
    clipboard.CanUndo = false;
    kestrel::Editors().ClipboardEditor = &clipboard;
    {
        TSourceEditor e(bounds, nullptr, nullptr, nullptr, "");
        e.AutoIndent = true;
        const bool loaded = e.LoadText(file);
        RequireConsistent(e);
        // What a save would write is the file as it was read.
        const std::string text = e.Text();
        if (loaded) Require((e.UnixLineEnds ? kestrel::ToUnixLineEnds(text) : text) == file);
        const std::size_t editorSize =
            kestrel::HasUnixLineEnds(file) ? kestrel::ToEditorLineEnds(file).size() : file.size();
        Require(loaded == (editorSize <= kestrel::kMaxTextLen));
        EditingModel model(e);
        for (int step = 0; step < kMaxOperations && !in.Done(); ++step) RunOperation(e, model, in);
    }
    RequireConsistent(clipboard);
    kestrel::Editors() = kestrel::EditorGlobals{};
}

std::string Seed(std::string_view file, std::string_view operations) {
    std::string input;
    input += static_cast<char>(file.size() & 0xFF);
    input += static_cast<char>(file.size() >> 8);
    input += file;
    input += operations;
    return input;
}

std::string Bytes(std::initializer_list<uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> Seeds() {
    const std::string program = "org 100h\r\n\tmov ah, 9\r\n\tmov dx, msg ; text\r\n\tint 21h\r\n"
                                "\tret\r\nmsg db 'Hello$'\r\n";
    return {
        // Type, move, backspace, undo.
        Seed(program, Bytes({0x00, 0x03}) + "xyz" + Bytes({0x05, 0x10, 0x00, 0x00, 0x02, 0x07})),
        // Select, cut, move to the end, paste, undo.
        Seed("line one\nline two\nline three\n",
             Bytes({0x06, 0x02, 0x00, 0x0C, 0x00, 0x01, 0x88, 0x05, 0x20, 0x00, 0x00, 0x09, 0x07})),
        // A terminal paste, Enter with auto-indent, a search and replace.
        Seed("    push ax\r    pop ax\r", Bytes({0x0A, 0x01, 0x06}) + "ab\ncd" + Bytes({0x0B, 0x19, 0x0D, 0x10, 0x02}) +
                                              "ax" + Bytes({0x02}) + "bx"),
        // A big block, then keys: Ctrl+Y, Ctrl+K Ctrl+B.
        Seed("",
             Bytes({0x8D, 0xFF, 0xFF, 0x41, 0x0C, 0x19, 0x00, 0x00, 0x0C, 0x0B, 0x00, 0x00, 0x0C, 0x02, 0x00, 0x00})),
        // A replacement refused at the limit, with the caret at the selection's
        // end: the selection must collapse to the caret, where typing goes.
        Seed("", Bytes({0x8D, 0x1F, 0x4E, 0x61, 0x8D, 0x1F, 0x4E, 0x62, 0x8D, 0x1F, 0x4E, 0x63,
                        0x06, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x8D, 0x1F, 0x4E, 0x64, 0x00, 0x01}) +
                     "z"),
    };
}

// Each input edits a text of up to 64 KB some dozens of times.
constexpr int kSmokeInputs = 4000;

fuzz::Registration g_registration{"source_editing", FuzzSourceEditing, Seeds(), kSmokeInputs};

} // namespace
