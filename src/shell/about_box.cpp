#include "shell/about_box.hpp"

#include "core/help_contexts.hpp"
#include "dialogs/color_text.hpp"
#include "shell/logo_text.hpp"
#include "shell/version.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/dialogs/execute_dialog.hpp"

namespace kestrel {
namespace {

// Colours under the colour palette: white, red and blue on light grey.
constexpr uint8_t kWhite = 0x7F;
constexpr uint8_t kRed = 0x74;
constexpr uint8_t kBlue = 0x71;

// The character that centres a line of static text.
constexpr const char* kCentre = "\x03";

} // namespace

TAboutBox::TAboutBox() : THelpDialog(tv::TRect(12, 4, 68, 18), "About") {
    Options |= tv::ofCentered;
    using tv::TRect;
    Insert(std::make_unique<TColorText>(TRect(12, 2, 19, 3), kLogoFirstPart, kWhite));
    Insert(std::make_unique<TColorText>(TRect(13, 3, 18, 4), kLogoSecondPart, kRed));
    Insert(std::make_unique<TColorText>(TRect(23, 2, 44, 3), kVersionLine, kRed));
    Insert(std::make_unique<TColorText>(TRect(3, 5, 53, 6), std::string(kCentre) + "The KESTREL Web Site", kBlue));
    Insert(std::make_unique<tv::TStaticText>(TRect(3, 6, 53, 7), std::string(kCentre) + kProductWebAddress));
    // The second line of this text lies below its one-row view and is not seen.
    Insert(std::make_unique<TColorText>(TRect(3, 8, 53, 9),
                                        std::string(kCentre) + "The NetWide Assembler Project\r" + kCentre, kBlue));
    Insert(std::make_unique<tv::TStaticText>(TRect(3, 9, 53, 10), std::string(kCentre) + kAssemblerWebAddress));
    Insert(std::make_unique<TColorText>(TRect(23, 3, 44, 4), kCreditLine, kWhite));
    Insert(std::make_unique<tv::TButton>(TRect(23, 11, 33, 13), "O~K~", tv::cmOK, tv::bfDefault))->HelpCtx = hcOKButton;
    SelectNext(false);
}

void RunAboutBox() { tv::ExecuteDialog(std::make_unique<TAboutBox>()); }

} // namespace kestrel
