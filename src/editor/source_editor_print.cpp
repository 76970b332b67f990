// Print: the whole text to the printer device, byte for byte as stored (CR LF
// line ends, tabs as they are, no page layout), with the progress window.

#include <cstdint>
#include <string_view>

#include "editor/editor_dialog_codes.hpp"
#include "editor/editor_globals.hpp"
#include "editor/source_editor.hpp"
#include "print/print_progress_on_desktop.hpp"
#include "sys/printer_device.hpp"

namespace kestrel {

namespace {
constexpr const char* kPrintingTitle = "Printing file";
} // namespace

bool TSourceEditor::Print() {
    PrinterDevice printer;
    {
        const int32_t total = static_cast<int32_t>(TextLen) + 1;
        PrintProgressOnDesktop progress(kPrintingTitle, total);
        int32_t count = 1;
        // No other event is handled while the text goes out: the window is
        // the only thing on the screen that moves until the final wait.
        for (const std::string_view part : {TextBeforeGap(), TextAfterGap()}) {
            for (const char byte : part) {
                printer.Write(byte);
                // The printer has the whole job (and the command has ended)
                // before the window says that printing is complete.
                if (++count == total) printer.Finish();
                progress->UpdateProgress(count);
            }
        }
    }
    // The window has left the desktop before the user hears of an error.
    const bool printed = printer.Finish();
    if (!printed) AskEditorDialog(dlgPrintError, &FileName);
    return printed;
}

} // namespace kestrel
