#include "shell/screen_capture.hpp"

#include "sys/safe_file_write.hpp"

namespace kestrel {

std::string CaptureText(const tv::TScreenBuffer& grid) {
    std::string text;
    text.reserve(25 * 82);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inside = x < grid.Width() && y < grid.Height();
            text += inside ? static_cast<char>(grid.At(x, y).ch) : ' ';
        }
        text += "\r\n";
    }
    return text;
}

bool DumpScreen(const tv::TScreenBuffer& grid, const std::string& path) {
    // SCREEN.TXT is the program's own name: whatever was put there is
    // replaced, never followed.
    return WriteFileSafely(path, CaptureText(grid), {LinkHandling::ReplaceTheName, {}}) == SafeWriteResult::Written;
}

} // namespace kestrel
