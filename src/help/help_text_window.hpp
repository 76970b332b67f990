#pragma once
// A window showing one help topic at a time, with scroll bars. The
// application keeps one modeless; a dialog runs one modally for its Help.

#include <cstdint>
#include <memory>

#include "help/help_file_reader.hpp"
#include "tv/windows/window.hpp"

namespace kestrel {

class THelpTextViewer;

class THelpTextWindow : public tv::TWindow {
public:
    // Centred, 50 by 18, showing the context's topic of the file it then owns.
    THelpTextWindow(std::unique_ptr<THelpFileReader> helpFile, uint16_t context);

    // Tells the application that its help window is gone, then closes.
    void Close() override;
    // The help window's own colours, kept by the application palette.
    tv::TPalette GetPalette() const override;

    THelpTextViewer* Viewer = nullptr;
};

} // namespace kestrel
