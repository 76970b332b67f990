#include "run/missing_dos_machine.hpp"

#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/dialogs/message_box.hpp"

#include <algorithm>

namespace kestrel {

namespace {

constexpr std::string_view kFirstLine = "The DOS machine that runs .COM programs was not found:";
// A message box's frame, margins and buttons around its text.
constexpr int kSideCells = 5;
constexpr int kOtherRows = 5;
constexpr int kMinWidth = 40;
constexpr tv::TPoint kScreenWithoutDesktop{80, 23};

int RowsOf(std::string_view text, int width) {
    const int most = static_cast<int>(text.size()) + 1;
    const auto lines = tv::LayoutStaticText(text, {width, most});
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const tv::TTextLine& line) { return !line.text.empty(); }));
}

// As wide as the longest line allows within the desktop and as tall as the
// wrapped text needs, so that the whole path shows; in the desktop's middle.
tv::TRect BoxFor(std::string_view text, std::string_view machinePath) {
    const tv::TGroup* desktop = tv::TProgram::DeskTop;
    const tv::TPoint room = desktop != nullptr ? desktop->Size : kScreenWithoutDesktop;
    const int longest = static_cast<int>(std::max(kFirstLine.size(), machinePath.size()));
    const int width = std::clamp(longest + kSideCells, kMinWidth, std::max(room.x, kMinWidth));
    const int height = std::min(RowsOf(text, width - kSideCells) + kOtherRows, std::max(room.y, kOtherRows + 1));
    tv::TRect box(0, 0, width, height);
    box.Move((room.x - width) / 2, (room.y - height) / 2);
    return box;
}

} // namespace

std::string MissingDosMachineText(std::string_view machinePath) {
    return std::string{kFirstLine} + "\r" + std::string{machinePath};
}

void ReportMissingDosMachine(std::string_view machinePath) {
    const std::string text = MissingDosMachineText(machinePath);
    tv::MessageBoxRect(BoxFor(text, machinePath), text, tv::mfError | tv::mfOKButton);
}

} // namespace kestrel
