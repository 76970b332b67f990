/*
 * Computes the reflected CRC-32 with a 256-entry table built at compile time. Each entry holds its
 * byte's remainder after eight shift steps, so the main loop folds in one byte per lookup.
 */
#include "tv/resources/crc32.hpp"

#include <array>

namespace tv {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u; // reflected 0x04C11DB7

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? kPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // The register starts as all ones and is inverted at the end, so leading zero bytes still
    // change the result. An empty span gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace tv
