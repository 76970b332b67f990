/*
 * Maps the sixteen PC colours to terminal colours: VGA RGB, ANSI sixteen-colour indices and the
 * nearest xterm 256-colour index, plus a luminance. Nearest256 finds the best cube entry channel
 * by channel and then checks each grey of the ramp against it. Xterm256ColorIndex reads a
 * sixteen-entry table that runs Nearest256 once for each VGA colour on first use.
 */
#include "term/terminal_colors.hpp"

#include <array>
#include <cstddef>
#include <cstdlib>

namespace term {
namespace {

constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::array<uint8_t, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

constexpr int kGreyBase = 232;
constexpr int kGreys = 24;

// The cube level nearest to one channel; the cube's distance is the sum of
// the channels' distances, so the nearest cube colour is found channel by channel.
int NearestCubeStep(int value) {
    // Strict less keeps the lower level on a tie. For example, 170 (0xAA) is nearest to 175 (step
    // 3), and 85 (0x55) to 95 (step 1).
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        if (std::abs(kCubeLevels[static_cast<std::size_t>(step)] - value) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value)) {
            best = step;
        }
    }
    return best;
}

// Built on the first call; initialising a function-local static is thread-safe.
const std::array<uint8_t, 16>& Nearest256Table() {
    static const auto table = [] {
        std::array<uint8_t, 16> result{};
        for (uint8_t pc = 0; pc < 16; ++pc) result[pc] = Nearest256(kVgaPalette[pc]);
        return result;
    }();
    return table;
}

} // namespace

Rgb VgaColor(uint8_t pcColor) { return kVgaPalette[pcColor & 0x0F]; }

uint8_t AnsiColorIndex(uint8_t pcColor) { return static_cast<uint8_t>((pcColor & 0x08) | kPcToAnsi[pcColor & 0x07]); }

Rgb Xterm256Color(uint8_t index) {
    // The ANSI order is its own inverse: ANSI index i shows PC colour AnsiColorIndex(i).
    if (index < 16) return VgaColor(AnsiColorIndex(index));
    if (index >= 232) {
        // The ramp runs 8, 18, ... 238 for indices 232..255.
        const auto level = static_cast<uint8_t>(8 + (index - 232) * 10);
        return {level, level, level};
    }
    // The cube is numbered 36 r + 6 g + b, each step 0..5.
    const int cube = index - 16;
    return {kCubeLevels[static_cast<size_t>(cube / 36)], kCubeLevels[static_cast<size_t>(cube / 6 % 6)],
            kCubeLevels[static_cast<size_t>(cube % 6)]};
}

uint8_t Nearest256(Rgb color) {
    // For example, light grey (170,170,170) gives cube 145, which is (175,175,175) at distance 75.
    // Grey 248, at level 168, is only 12 away and wins.
    const int cube = 16 + 36 * NearestCubeStep(color.r) + 6 * NearestCubeStep(color.g) + NearestCubeStep(color.b);
    int best = cube;
    int bestDistance = DistanceSquared(color, Xterm256Color(static_cast<uint8_t>(cube)));
    // Strict less keeps the cube colour on a tie.
    for (int grey = kGreyBase; grey < kGreyBase + kGreys; ++grey) {
        const int distance = DistanceSquared(color, Xterm256Color(static_cast<uint8_t>(grey)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = grey;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t Xterm256ColorIndex(uint8_t pcColor) { return Nearest256Table()[pcColor & 0x0F]; }

int Luminance(uint8_t pcColor) {
    const Rgb c = VgaColor(pcColor);
    // The BT.601 luma weights, floored. White gives 255 and light grey 170.
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

} // namespace term
