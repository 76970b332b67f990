#pragma once
// A window framing a file editor, with a title, two scroll bars and the
// line:column indicator on its frame.

#include <optional>
#include <string>
#include <string_view>

#include "tv/windows/window.hpp"

namespace tv {
class TScrollBar;
}

namespace kestrel {

class TFileTextEditor;
class TLineColIndicator;

class TTextEditWindow : public tv::TWindow {
public:
    TTextEditWindow(const tv::TRect& bounds, std::string_view fileName, int number);

    void HandleEvent(tv::TEvent& event) override;
    void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
    // The clipboard's window is only hidden; any other closes as windows do.
    void Close() override;
    std::string GetTitle(int maxSize) override;

    bool IsClipboardWindow() const;

    TFileTextEditor* Editor = nullptr;

protected:
    struct DeferEditor {};
    // The window and its frame only; the derived constructor adds the parts.
    TTextEditWindow(const tv::TRect& bounds, int number, DeferEditor);

    struct FrameParts {
        tv::TScrollBar* hScrollBar;
        tv::TScrollBar* vScrollBar;
        TLineColIndicator* indicator;
        tv::TRect editorBounds; // the window inside its frame
    };
    // Inserts the scroll bars and the indicator on the frame.
    FrameParts InsertFrameParts();
    void InsertEditor(std::unique_ptr<TFileTextEditor> editor);

    // "Clipboard" or "Untitled" when one of them applies.
    std::optional<std::string> FixedTitle() const;
};

} // namespace kestrel
