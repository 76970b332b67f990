#pragma once
// An editor bound to a disk file: loads it, saves it (with an optional
// ".BAK" copy of the old text), saves it under a new name, and asks before a
// modified text is thrown away. Its buffer grows and shrinks in 4 KB steps.

#include <optional>
#include <string>
#include <string_view>

#include "editor/text_editor.hpp"
#include "sys/file_stamp.hpp"

namespace kestrel {

class TFileTextEditor : public TTextEditor {
public:
    // An empty name gives an untitled text; any other is expanded to a full
    // path and loaded (IsValid tells whether that worked).
    TFileTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                    TLineColIndicator* indicator, std::string_view fileName);

    void HandleEvent(tv::TEvent& event) override;
    // cmValid: whether the buffer exists and the file was read. Any other
    // command (closing): asks about unsaved changes.
    bool Valid(uint16_t command) override;
    bool InitBuffer() override;
    bool SetBufCapacity(uint16_t newSize) override;
    void UpdateCommands() override;

    // Gives an empty text the name of a file that does not exist yet: the
    // first save creates it.
    void NameNewFile(std::string_view name);
    bool LoadFile();
    // Puts a file's bytes in place of the text, line ends as the editor
    // keeps them; false, with an empty text, when they do not fit.
    bool LoadText(std::string text);
    bool Save();
    bool SaveAs();
    bool SaveFile();

    std::string FileName;
    // The file ended its lines with line feeds alone; it is saved that way.
    bool UnixLineEnds = false;
    // The file as this editor last read or wrote it; none for a name that
    // has not been read or written yet.
    std::optional<FileStamp> DiskStamp;

private:
    // False when somebody else changed the file since DiskStamp and the
    // user does not want their text overwritten.
    bool MayOverwrite();
};

// The buffer size a growing buffer takes for a text of newSize bytes.
uint16_t GrowingBufferSize(uint16_t newSize);

// A path made absolute and normalised, as names are kept and compared.
std::string ExpandFileName(std::string_view name);

} // namespace kestrel
