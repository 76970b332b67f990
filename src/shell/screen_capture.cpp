#include "shell/screen_capture.hpp"

#include <cstdio>
#include <filesystem>

namespace kestrel {

std::string CaptureText(const tv::TScreenBuffer& grid) {
    std::string text;
    text.reserve(25 * 82);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool inside = x < grid.width() && y < grid.height();
            text += inside ? static_cast<char>(grid.at(x, y).ch) : ' ';
        }
        text += "\r\n";
    }
    return text;
}

bool DumpScreen(const tv::TScreenBuffer& grid, const std::string& path) {
    const std::string text = CaptureText(grid);
    // Written beside the target and moved over it, so that a failed write
    // never leaves a truncated capture.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace kestrel
