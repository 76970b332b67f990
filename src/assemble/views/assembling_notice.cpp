#include "assemble/views/assembling_notice.hpp"

#include <algorithm>

#include "sys/paths.hpp"
#include "tv/app/desktop.hpp"
#include "tv/app/program.hpp"
#include "tv/controls/static_text.hpp"
#include "tv/view_flags.hpp"

namespace kestrel {

namespace {

// Frame and a margin of two on each side.
constexpr int kSideRoom = 6;
// Frame, a blank row above and below the two lines of text.
constexpr int kNoticeRows = 6;

std::unique_ptr<tv::TDialog> MakeBox(const std::string& text, int desktopWidth) {
    const int textWidth = static_cast<int>(std::max(text.size(), kStopAssemblyHint.size()));
    const int width = std::min(textWidth + kSideRoom, std::max(desktopWidth, kSideRoom + 1));
    auto box = std::make_unique<tv::TDialog>(tv::TRect{0, 0, width, kNoticeRows}, "");
    box->Options |= tv::ofCenterX | tv::ofCenterY;
    // The window in front keeps the focus, so that its frame stays as it is.
    box->Options &= static_cast<uint16_t>(~tv::ofSelectable);
    box->Flags &= static_cast<uint8_t>(~(tv::wfClose | tv::wfMove));
    const std::string lines = "\x03" + text + "\r\x03" + std::string{kStopAssemblyHint};
    box->Insert(std::make_unique<tv::TStaticText>(tv::TRect{2, 2, width - 2, 4}, lines));
    return box;
}

} // namespace

std::string AssemblingText(std::string_view sourcePath) {
    return std::string{kAssemblingPrefix} + std::string{NamePart(sourcePath)};
}

AssemblingNotice::AssemblingNotice(std::string_view sourcePath) {
    tv::TDeskTop* const desktop = tv::TProgram::DeskTop;
    if (desktop == nullptr) return;
    box_ = desktop->Insert(MakeBox(AssemblingText(sourcePath), desktop->Size.x));
    // Nobody paints while the assembler runs: the notice goes out now.
    if (tv::TProgram::Application != nullptr) tv::TProgram::Application->Paint();
}

AssemblingNotice::~AssemblingNotice() {
    if (box_ == nullptr) return;
    if (tv::TGroup* owner = box_->Owner) owner->Remove(box_);
}

} // namespace kestrel
