#pragma once
// An editor inside a dialog whose text is the control's data record: a
// 16-bit length followed by the text, BufCapacity + 2 bytes in all.

#include "editor/text_editor.hpp"

namespace kestrel {

class TTextMemo : public TTextEditor {
public:
    using TTextEditor::TTextEditor;

    std::size_t DataSize() override;
    void GetData(std::span<std::byte> rec) override;
    void SetData(std::span<const std::byte> rec) override;
    // The dialog's memo colours.
    tv::TPalette GetPalette() const override;
    // Tab is left to the dialog, to move between its controls.
    void HandleEvent(tv::TEvent& event) override;
};

} // namespace kestrel
