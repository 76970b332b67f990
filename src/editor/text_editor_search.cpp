// Search and replace forward from the caret, and the tab ruler setting. The
// dialogs are asked for through EditorDialogHook.

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/text_editor.hpp"
#include "util/letter_case.hpp"

namespace kestrel {

// The scan starts at the caret and compares through CharAt, which skips the gap. Bytes are folded
// with UpCase unless efMatchCase is set. A match is selected with the caret at its end, so the
// next call starts after it. Example: in "ab ab" with the caret at 0, searching "ab" selects
// [0,2). The next search starts at 2 and selects [3,5).
bool TTextEditor::Search(std::string_view text, uint16_t options) {
    const std::size_t length = text.size();
    if (length == 0 || length > TextLen) return false;
    const bool matchCase = (options & efMatchCase) != 0;
    // i is 32 bits wide, so i + length cannot wrap. With length 5 and TextLen 5, only i = 0 is
    // tried.
    for (uint32_t i = CaretOfs; i + length <= TextLen; ++i) {
        std::size_t k = 0;
        while (k < length) {
            const auto a = static_cast<char>(CharAt(static_cast<uint16_t>(i + k)));
            const char b = text[k];
            if (matchCase ? a != b : UpCase(a) != UpCase(b)) break;
            ++k;
        }
        if (k != length) continue;
        const auto at = static_cast<uint16_t>(i);
        const auto end = static_cast<uint16_t>(i + length);
        // The bytes just outside the match must not be word characters. The text's start and end
        // count as bounds.
        if (options & efWholeWords) {
            const bool boundedBefore = at == 0 || !IsWordChar(CharAt(static_cast<uint16_t>(at - 1)));
            const bool boundedAfter = end >= TextLen || !IsWordChar(CharAt(end));
            if (!boundedBefore || !boundedAfter) continue;
        }
        // The selection and any scrolling come out as one refresh. The view centres on the caret
        // only when the match lies off screen.
        Lock();
        SetSelection(at, end, false);
        TrackCaret(!CaretVisible());
        Unlock();
        return true;
    }
    return false;
}

// The dialog edits a copy, so cancelling changes nothing. The text is cut to kMaxSearchText, and
// efDoReplace is cleared so DoSearchReplace only searches.
void TTextEditor::FindCmd() {
    EditorGlobals& g = Editors();
    TFindDialogRec rec{g.FindText, g.EditFlags};
    if (AskEditorDialog(dlgFind, &rec) == tv::cmCancel) return;
    g.FindText = rec.Find.substr(0, kMaxSearchText);
    g.EditFlags = static_cast<uint16_t>(rec.Options & ~efDoReplace);
    DoSearchReplace();
}

void TTextEditor::ReplaceCmd() {
    EditorGlobals& g = Editors();
    TReplaceDialogRec rec{g.FindText, g.ReplaceText, g.EditFlags};
    if (AskEditorDialog(dlgReplace, &rec) == tv::cmCancel) return;
    g.FindText = rec.Find.substr(0, kMaxSearchText);
    g.ReplaceText = rec.Replace.substr(0, kMaxSearchText);
    g.EditFlags = static_cast<uint16_t>(rec.Options | efDoReplace);
    DoSearchReplace();
}

// The loop repeats only under efReplaceAll and stops at the first cmCancel. A failed search leaves
// cmCancel, so replace-all always ends on one, and its "not found" dialog is skipped. After
// InsertText the caret sits after the replacement, so it is not searched again. An answer other
// than cmYes or cmCancel skips that match and goes on.
void TTextEditor::DoSearchReplace() {
    const EditorGlobals& g = Editors();
    constexpr uint16_t kReplacingAll = efReplaceAll | efDoReplace;
    uint16_t answer = tv::cmCancel;
    do {
        answer = tv::cmCancel;
        if (!Search(g.FindText, g.EditFlags)) {
            if ((g.EditFlags & kReplacingAll) != kReplacingAll) AskEditorDialog(dlgSearchFailed);
        } else if (g.EditFlags & efDoReplace) {
            answer = tv::cmYes;
            if (g.EditFlags & efPromptReplace) {
                tv::TPoint caret = MakeGlobal(Cursor);
                answer = AskEditorDialog(dlgReplacePrompt, &caret);
            }
            if (answer == tv::cmYes) {
                Lock();
                InsertText(g.ReplaceText, false);
                TrackCaret(false);
                Unlock();
            }
        }
    } while (answer != tv::cmCancel && (g.EditFlags & efReplaceAll));
}

void TTextEditor::TabSettingsCmd() {
    std::string ruler = TabRuler;
    // On cancel the current ruler stays unchanged.
    if (AskEditorDialog(dlgTabSettings, &ruler) == tv::cmCancel) return;
    // Trailing blanks and control characters mark no stops.
    while (!ruler.empty() && static_cast<uint8_t>(ruler.back()) <= ' ') ruler.pop_back();
    TabRuler = ruler.substr(0, kMaxTabRuler);
}

} // namespace kestrel
