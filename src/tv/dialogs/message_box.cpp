/*
 * Builds a message box as a TDialog with a static text and a centred row of buttons chosen by flag
 * bits. It runs the box modally on the desktop, or on the program when there is no desktop yet.
 * FormatStr fills %s placeholders in order to build the message text.
 */
#include "tv/dialogs/message_box.hpp"

#include <array>
#include <memory>
#include <vector>

#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/dialogs/dialog.hpp"

namespace tv {
namespace {

constexpr std::array<const char*, 4> kTitles{"Warning", "Error", "Information", "Confirm"};

struct ButtonKind {
    uint16_t flag;
    const char* title;
    uint16_t command;
};
constexpr std::array<ButtonKind, 4> kButtons{{
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
}};

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

// Boxes run on the desktop; before there is one, on the program itself.
TGroup* MessageHost() {
    if (TProgram::DeskTop != nullptr) return TProgram::DeskTop;
    return TProgram::Application;
}

} // namespace

uint16_t MessageBoxRect(const TRect& r, std::string_view msg, uint16_t options) {
    // The two lowest bits of options pick the title from kTitles.
    auto dialog = std::make_unique<TDialog>(r, kTitles[options & 0x3]);
    const TPoint size = dialog->Size;
    dialog->Insert(std::make_unique<TStaticText>(TRect(3, 2, size.x - 2, size.y - 3), std::string(msg)));

    std::vector<const ButtonKind*> shown;
    for (const ButtonKind& b : kButtons)
        if (options & b.flag) shown.push_back(&b);
    const int count = static_cast<int>(shown.size());
    // Example: OK and Cancel give a width of 2*10+2 = 22; in a 40-wide box the first button starts
    // at column 9.
    const int width = count * kButtonWidth + (count - 1) * kButtonGap;
    int x = (size.x - width) / 2;
    for (const ButtonKind* b : shown) {
        dialog->Insert(std::make_unique<TButton>(TRect(x, size.y - 3, x + kButtonWidth, size.y - 1), b->title,
                                                 b->command, bfNormal));
        x += kButtonWidth + kButtonGap;
    }
    dialog->SelectNext(false);

    TGroup* host = MessageHost();
    // Without a host the box is never shown and counts as cancelled.
    if (host == nullptr) return cmCancel;
    return host->ExecView(dialog.get());
}

uint16_t MessageBox(std::string_view msg, uint16_t options) {
    // Example: on an 80-by-25 host, the 40-by-9 box moves to (20, 8).
    TRect r(0, 0, 40, 9);
    if (const TGroup* host = MessageHost(); host != nullptr)
        r.Move((host->Size.x - r.b.x) / 2, (host->Size.y - r.b.y) / 2);
    return MessageBoxRect(r, msg, options);
}

std::string FormatStr(std::string_view format, std::initializer_list<std::string_view> params) {
    std::string out;
    auto next = params.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // Example: "%s: %s%%" with {"a", "b"} gives "a: b%". A %s with no value left gives
        // nothing, and a lone trailing % is kept.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next != params.end()) out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace tv
