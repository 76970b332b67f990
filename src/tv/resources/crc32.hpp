#pragma once
// CRC-32 (the polynomial of zip and PNG) of a block of bytes: catches damaged
// objects in a resource file that would otherwise still parse.

#include <cstdint>
#include <span>

namespace tv {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace tv
