#pragma once
// The DOS machine's text screen as a headless machine hands it to a front
// end that shows it (the IDE's debugger): the 80x25 cells of the text page
// and the cursor, or a note that the machine shows a graphics mode. The
// machine writes a frame each time its screen changes; the front end keeps
// the latest.
//
// On the wire a frame is "SF", a version byte, the fields below in order
// (cursor row, column, flags) and the cells; see EncodeScreenFrame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestrel {

struct ScreenFrame {
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr std::size_t kCells = std::size_t{kColumns} * kRows;

    std::array<uint8_t, kCells * 2> cells{}; // character (CP437), attribute, ...
    uint8_t cursorRow = 0;
    uint8_t cursorColumn = 0;
    bool cursorVisible = true;
    // Attribute bit 7 blinks; otherwise it brightens the background.
    bool blink = true;
    // The machine shows a graphics mode: the cells say nothing.
    bool graphics = false;

    friend bool operator==(const ScreenFrame&, const ScreenFrame&) = default;
};

// How many bytes a frame takes on the wire: the header and the cells.
inline constexpr std::size_t kScreenFrameSize = 6 + ScreenFrame::kCells * 2;

// The frame's bytes on the wire.
std::string EncodeScreenFrame(const ScreenFrame& frame);

// Frames from a byte stream that may cut them anywhere; bytes that do not
// make a frame are skipped up to the next "SF".
class ScreenFrameReader {
public:
    void Feed(std::span<const uint8_t> bytes);
    // The newest whole frame fed since the last call; nothing when none came.
    std::optional<ScreenFrame> TakeLatest();
    // Bytes kept for a frame still to be completed: always fewer than a
    // frame, however many came.
    std::size_t HeldBytes() const { return pending_.size(); }

private:
    std::string pending_;
    std::optional<ScreenFrame> latest_;
};

} // namespace kestrel
