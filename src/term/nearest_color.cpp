#include "term/nearest_color.hpp"

#include <array>
#include <cstddef>
#include <cstdlib>

namespace term {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kGreyBase = 232;
constexpr int kGreys = 24;

// The cube level nearest to one channel; the cube's distance is the sum of
// the channels' distances, so the nearest cube colour is found channel by channel.
int NearestCubeStep(int value) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        if (std::abs(kCubeLevels[static_cast<std::size_t>(step)] - value) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - value)) {
            best = step;
        }
    }
    return best;
}

int DistanceSquared(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

uint8_t Nearest256(Rgb color) {
    const int cube = 16 + 36 * NearestCubeStep(color.r) + 6 * NearestCubeStep(color.g) + NearestCubeStep(color.b);
    int best = cube;
    int bestDistance = DistanceSquared(color, Xterm256Color(static_cast<uint8_t>(cube)));
    for (int grey = kGreyBase; grey < kGreyBase + kGreys; ++grey) {
        const int distance = DistanceSquared(color, Xterm256Color(static_cast<uint8_t>(grey)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = grey;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace term
