#pragma once
// The "Error information" window: the assembler's messages from NASM.LOG in
// a scrollable list, at most one such window at a time.

#include <string>

#include "tv/windows/window.hpp"

namespace kestrel {

class TErrorViewer;

class TErrorWindow : public tv::TWindow {
public:
    // Reads the log at once; the list is not updated when the file changes.
    // A log cut at the line limit is told before the window appears.
    TErrorWindow(const tv::TRect& bounds, const std::string& logFileName);
    ~TErrorWindow() override;

    // The cyan window colours.
    tv::TPalette GetPalette() const override;
    // Closes with Close all.
    void HandleEvent(tv::TEvent& event) override;
    void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
    // Tells the application that the window is gone, then closes.
    void Close() override;

    TErrorViewer* Viewer = nullptr;
};

} // namespace kestrel
