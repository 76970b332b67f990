#pragma once
// The desktop's edit window: frames a syntax-colouring source editor, keeps
// the shared window counters, titles itself relative to the current
// directory, and takes part in Close all, Save all and the search for the
// window of a file. The hidden clipboard window is one of these too.

#include <string>
#include <string_view>

#include "editor/recovery/window_recovery.hpp"
#include "editor/text_edit_window.hpp"

namespace kestrel {

class TSourceEditor;

class TSourceWindow : public TTextEditWindow {
public:
    // An empty name gives an untitled text; number 0 shows no number. A file
    // that cannot be loaded leaves the window invalid (Valid(cmValid) false).
    TSourceWindow(const tv::TRect& bounds, std::string_view fileName, int number);
    ~TSourceWindow() override;

    // Always the blue window colours.
    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;
    void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
    // Hands the file name to the file history, then closes (or hides the clipboard).
    void Close() override;
    std::string GetTitle(int maxSize) override;

    TSourceEditor* SourceEditor() const;

    // Where and when this window's unsaved text goes to its recovery file.
    WindowRecovery Recovery;
};

} // namespace kestrel
