/*
 * Draws the file dialog's info pane from two inputs: Path, set by the dialog, and FileBlock,
 * copied from each cmFileFocused broadcast. Line one shows the path, cut from the left. Line two
 * shows the entry's name, its size for files, and its modification time. FormatFileTime gives that
 * time on a 12-hour clock.
 */
#include "tv/dialogs/file_info_pane.hpp"

#include <array>
#include <cstdio>

#include "tv/dialogs/dialog_commands.hpp"
#include "tv/text/name_text.hpp"

namespace tv {
namespace {

constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Width of the date and time column at the right.
constexpr int kTimeWidth = 21;
// Width of the size column before it.
constexpr int kSizeWidth = 10;

} // namespace

// Example: tm_hour 0 gives "12" with "am", and tm_hour 13 gives "1" with "pm". The month name is
// taken from kMonths by tm_mon.
std::string FormatFileTime(std::time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    int hour = tm.tm_hour % 12;
    if (hour == 0) hour = 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %2d, %4d  %2d:%02d%s", kMonths[static_cast<size_t>(tm.tm_mon)], tm.tm_mday,
                  tm.tm_year + 1900, hour, tm.tm_min, tm.tm_hour < 12 ? "am" : "pm");
    return buf;
}

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { EventMask |= evBroadcast; }

TPalette TFileInfoPane::GetPalette() const { return TPalette("\x1E"); }

void TFileInfoPane::Draw() {
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.x);
    // A long path shows its end, where the directory's own name is.
    const int room = Size.x - 2;
    const std::string shownPath = ShownName(Path);
    const std::string_view path = static_cast<int>(shownPath.size()) > room
                                      ? std::string_view(shownPath).substr(shownPath.size() - static_cast<size_t>(room))
                                      : std::string_view(shownPath);
    b.MoveStr(1, path, color);
    WriteLine(0, 0, Size.x, 1, b);

    b.MoveChar(0, ' ', color, Size.x);
    if (!FileBlock.Name.empty()) {
        // With a width of 47, the time starts at column 26 and the size column at 16, so the name
        // gets up to 14 characters.
        const int timeAt = Size.x - kTimeWidth;
        const int sizeAt = timeAt - kSizeWidth;
        const int nameRoom = std::max(0, sizeAt - 2);
        b.MoveStr(1, std::string_view(ShownName(FileBlock.Name)).substr(0, static_cast<size_t>(nameRoom)), color);
        if (!FileBlock.Directory) {
            const std::string size = std::to_string(FileBlock.Size);
            // Sizes are right-aligned, leaving one blank column before the time.
            b.MoveStr(sizeAt + kSizeWidth - 1 - static_cast<int>(size.size()), size, color);
        }
        // A time of 0 means it could not be read, and the column stays blank.
        if (FileBlock.Time != 0) b.MoveStr(timeAt, FormatFileTime(FileBlock.Time), color);
    }
    WriteLine(0, 1, Size.x, 1, b);
    b.MoveChar(0, ' ', color, Size.x);
    if (Size.y > 2) WriteLine(0, 2, Size.x, Size.y - 2, b);
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // A null pointer is ignored. The record is copied, so the pane keeps it after the list
    // changes.
    if (event.what == evBroadcast && event.message.command == cmFileFocused && event.message.infoPtr != nullptr) {
        FileBlock = *static_cast<const TSearchRec*>(event.message.infoPtr);
        DrawView();
    }
}

} // namespace tv
