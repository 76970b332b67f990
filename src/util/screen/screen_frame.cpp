#include "util/screen/screen_frame.hpp"

#include <algorithm>
#include <string_view>

namespace kestrel {
namespace {

constexpr std::string_view kMagic = "SF";
constexpr uint8_t kVersion = 1;
constexpr std::size_t kHeaderSize = kMagic.size() + 4; // magic, version, row, column, flags

enum : uint8_t { kCursorVisible = 0x01, kBlink = 0x02, kGraphics = 0x04, kKnownFlags = 0x07 };

// The frame whose header starts `bytes` (which hold at least a whole
// frame); nothing when the header is not one this reader knows.
std::optional<ScreenFrame> Decode(std::string_view bytes) {
    const auto version = static_cast<uint8_t>(bytes[2]);
    const auto flags = static_cast<uint8_t>(bytes[5]);
    if (version != kVersion || (flags & ~kKnownFlags) != 0) return std::nullopt;
    ScreenFrame frame;
    frame.cursorRow = static_cast<uint8_t>(bytes[3]);
    frame.cursorColumn = static_cast<uint8_t>(bytes[4]);
    frame.cursorVisible = (flags & kCursorVisible) != 0;
    frame.blink = (flags & kBlink) != 0;
    frame.graphics = (flags & kGraphics) != 0;
    const std::string_view cells = bytes.substr(kHeaderSize, frame.cells.size());
    std::transform(cells.begin(), cells.end(), frame.cells.begin(), [](char c) { return static_cast<uint8_t>(c); });
    return frame;
}

} // namespace

std::string EncodeScreenFrame(const ScreenFrame& frame) {
    std::string bytes;
    bytes.reserve(kScreenFrameSize);
    bytes += kMagic;
    bytes += static_cast<char>(kVersion);
    bytes += static_cast<char>(frame.cursorRow);
    bytes += static_cast<char>(frame.cursorColumn);
    bytes += static_cast<char>((frame.cursorVisible ? kCursorVisible : 0) | (frame.blink ? kBlink : 0) |
                               (frame.graphics ? kGraphics : 0));
    bytes.append(frame.cells.begin(), frame.cells.end());
    return bytes;
}

void ScreenFrameReader::Feed(std::span<const uint8_t> bytes) {
    pending_.append(bytes.begin(), bytes.end());
    const std::string_view held = pending_;
    std::size_t start = 0;
    for (;;) {
        start = held.find(kMagic, start);
        if (start == std::string_view::npos) {
            // Only a last 'S' may still begin a frame.
            start = !held.empty() && held.back() == kMagic[0] ? held.size() - 1 : held.size();
            break;
        }
        if (held.size() - start < kScreenFrameSize) break; // the rest is still to come
        if (auto frame = Decode(held.substr(start, kScreenFrameSize))) {
            latest_ = std::move(frame);
            start += kScreenFrameSize;
        } else {
            ++start; // not a frame after all: look for the next "SF"
        }
    }
    pending_.erase(0, start);
}

std::optional<ScreenFrame> ScreenFrameReader::TakeLatest() {
    std::optional<ScreenFrame> latest;
    latest.swap(latest_);
    return latest;
}

} // namespace kestrel
