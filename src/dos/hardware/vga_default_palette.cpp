#include "dos/hardware/vga_default_palette.hpp"

#include <array>

namespace kestrel::dos {
namespace {

constexpr uint8_t kCgaLow = 0x2A;
constexpr uint8_t kCgaHigh = 0x15;
constexpr uint8_t kFirstGrey = 16;
constexpr uint8_t kFirstHue = 32;
constexpr int kHues = 24;
constexpr int kRings = 9;

// The grey ramp is not linear: the BIOS spaces its steps by eye.
constexpr std::array<uint8_t, 16> kGreys = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                            0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// The five levels a ring's hues step through, from its weakest channel to
// its strongest: high, medium and low intensity, each at high, medium and
// low saturation.
constexpr std::array<std::array<uint8_t, 5>, kRings> kRingLevels = {{
    {0x00, 0x10, 0x1F, 0x2F, 0x3F},
    {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C},
    {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10},
    {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
}};

// CGA colour i: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright; brown
// (6) has its green halved.
DacColor CgaColor(uint8_t i) {
    const uint8_t bright = (i & 8) != 0 ? kCgaHigh : 0;
    auto level = [&](uint8_t bit) { return static_cast<uint8_t>(((i & bit) != 0 ? kCgaLow : 0) + bright); };
    DacColor color{level(4), level(2), level(1)};
    if (i == 6) color.green = kCgaHigh;
    return color;
}

// Hue h of a ring goes round the colour circle from blue through magenta,
// red, yellow, green and cyan, four steps between each: one channel rises
// or falls while the other two stay at the ring's weakest or strongest level.
DacColor HueColor(int ring, int hue) {
    const auto& levels = kRingLevels[static_cast<std::size_t>(ring)];
    const uint8_t low = levels[0], high = levels[4];
    const int step = hue % 4;
    const uint8_t rising = levels[static_cast<std::size_t>(step)];
    const uint8_t falling = levels[static_cast<std::size_t>(4 - step)];
    switch (hue / 4) {
    case 0: return {rising, low, high};   // blue to magenta
    case 1: return {high, low, falling};  // magenta to red
    case 2: return {high, rising, low};   // red to yellow
    case 3: return {falling, high, low};  // yellow to green
    case 4: return {low, high, rising};   // green to cyan
    default: return {low, falling, high}; // cyan to blue
    }
}

} // namespace

DacColor DefaultVgaColor(uint8_t index) {
    if (index < kFirstGrey) {
        return CgaColor(index);
    }
    if (index < kFirstHue) {
        const uint8_t grey = kGreys[index - kFirstGrey];
        return {grey, grey, grey};
    }
    const int hueIndex = index - kFirstHue;
    if (hueIndex < kRings * kHues) {
        return HueColor(hueIndex / kHues, hueIndex % kHues);
    }
    return {};
}

} // namespace kestrel::dos
