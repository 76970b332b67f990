// Text pasted into the terminal goes in as one block, not as typed keys: no
// auto-indent, no tab expansion, no "Line too long." half-way through.

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"

namespace kestrel {
namespace {

// The pasted lines with the editor's line ends.
std::string WithEditorLineEnds(std::string_view text) {
    std::string block;
    block.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
        if (c == '\n')
            block += kLineBreak;
        else
            block += c;
    }
    return block;
}

// The longest line the text would have with the paste in place of
// [from, to): the pasted lines, the first joined to what stands before
// `from` on its line, the last to what follows `to`.
size_t LongestLineAfterPaste(const TTextEditor& editor, std::string_view text, uint16_t from, uint16_t to) {
    const size_t before = from - editor.LineStartOf(from);
    const size_t after = editor.LineEndOf(to) - to;
    size_t longest = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\n', start), text.size());
        size_t length = end - start;
        if (start == 0) length += before;
        if (end == text.size()) length += after;
        longest = std::max(longest, length);
        if (end == text.size()) return longest;
        start = end + 1;
    }
}

} // namespace

bool TTextEditor::InsertPaste(const tv::TPaste& paste, bool centerCaret) {
    KeyPrefix = 0;
    if (paste.text.empty() && !paste.truncated) return true;
    const std::string block = WithEditorLineEnds(paste.text);
    if (paste.truncated || block.size() > kMaxTextLen) {
        AskEditorDialog(dlgOutOfMemory);
        return false;
    }
    if (LongestLineAfterPaste(*this, paste.text, SelBegin, SelEnd) > static_cast<size_t>(kMaxLineLen)) {
        AskEditorDialog(dlgLineTooLong);
        return false;
    }
    Lock();
    EndUndoRecord();
    const bool inserted = InsertText(block, false);
    TrackCaret(centerCaret);
    Unlock();
    return inserted;
}

} // namespace kestrel
