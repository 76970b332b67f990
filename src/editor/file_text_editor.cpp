// TFileTextEditor: the growing buffer, the commands and the close prompt.

#include "editor/file_text_editor.hpp"

#include <filesystem>

#include "core/commands.hpp"
#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "tv/views/group.hpp"

namespace kestrel {
namespace {

constexpr uint16_t kBufferStep = 4096;
// Above this the next step would pass the largest text.
constexpr uint16_t kLastFullStep = 61440;

} // namespace

uint16_t GrowingBufferSize(uint16_t newSize) {
    if (newSize == 0) return kBufferStep;
    if (newSize > kLastFullStep) return kMaxTextLen;
    return static_cast<uint16_t>((newSize + kBufferStep - 1) / kBufferStep * kBufferStep);
}

std::string ExpandFileName(std::string_view name) {
    if (name.empty()) return {};
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(name), ec);
    if (ec) p = std::filesystem::path(name);
    return p.lexically_normal().string();
}

TFileTextEditor::TFileTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                                 TLineColIndicator* indicator, std::string_view fileName)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, 0, DeferBuffer{}) {
    AttachBuffer();
    if (!fileName.empty()) {
        FileName = ExpandFileName(fileName);
        if (IsValid) IsValid = LoadFile();
    }
}

void TFileTextEditor::NameNewFile(std::string_view name) {
    FileName = ExpandFileName(name);
    DiskStamp.reset();
}

bool TFileTextEditor::InitBuffer() { return TextBuf.Resize(kBufferStep); }

bool TFileTextEditor::SetBufCapacity(uint16_t newSize) {
    const uint16_t size = GrowingBufferSize(newSize);
    if (size == BufCapacity) return true;
    if (size > TextBuf.size() && !TextBuf.Resize(size)) return false;
    // The undo area and the text after the caret stay at the top of the buffer.
    const std::size_t top = static_cast<std::size_t>(TextLen) + UndoDelLen - CaretOfs;
    MoveBytes(size - top, BufCapacity - top, top);
    if (size < TextBuf.size()) (void)TextBuf.Resize(size);
    BufCapacity = size;
    GapLen = static_cast<uint16_t>(size - TextLen);
    return true;
}

void TFileTextEditor::HandleEvent(tv::TEvent& event) {
    TTextEditor::HandleEvent(event);
    if (event.what != tv::evCommand) return;
    switch (event.message.command) {
    case tv::cmSave:
        Save();
        ClearEvent(event);
        break;
    case tv::cmSaveAs:
        SaveAs();
        ClearEvent(event);
        break;
    default: break;
    }
}

void TFileTextEditor::UpdateCommands() {
    TTextEditor::UpdateCommands();
    SetCmdState(tv::cmSave, true);
    SetCmdState(tv::cmSaveAs, true);
}

bool TFileTextEditor::Valid(uint16_t command) {
    if (command == tv::cmValid) return IsValid;
    if (!Modified) return true;
    const uint16_t answer =
        FileName.empty() ? AskEditorDialog(dlgSaveUntitled, &FileName) : AskEditorDialog(dlgSaveModified, &FileName);
    switch (answer) {
    case tv::cmYes: return Save();
    case tv::cmNo: Modified = false; return true;
    default: return false;
    }
}

bool TFileTextEditor::Save() { return FileName.empty() ? SaveAs() : SaveFile(); }

bool TFileTextEditor::SaveAs() {
    if (AskEditorDialog(dlgSaveAs, &FileName) == tv::cmCancel) return false;
    FileName = ExpandFileName(FileName);
    // What is on disk under the new name was chosen in the dialog, whatever its state.
    DiskStamp.reset();
    // The frame shows the new name.
    if (Owner != nullptr) tv::Message(Owner, tv::evBroadcast, cmUpdateTitle, nullptr);
    const bool saved = SaveFile();
    // The clipboard can be written to a file but never takes a name.
    if (IsClipboard()) FileName.clear();
    return saved;
}

} // namespace kestrel
