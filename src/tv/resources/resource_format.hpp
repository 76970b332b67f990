#pragma once
// The layout of a resource file (KESTREL.RES). All numbers are unsigned and
// little-endian.
//
//   header, 16 bytes
//     0   8  magic: 'K' 'R' 'E' 'S' 0D 0A 1A 0A. The line-end bytes reveal a
//            file damaged by a text-mode copy, 1A stops a text viewer.
//     8   2  format version (kVersion)
//    10   2  number of resources N
//    12   4  size of the whole file in bytes; a shorter file was truncated
//   index, N entries directly after the header
//     1      name length n, 1 to kMaxNameLength
//     n      name: printable ASCII without blanks, unique in the file
//     2      type tag (ResourceType)
//     4      offset of the object's bytes from the start of the file
//     4      length of the object's bytes
//     4      CRC-32 of the object's bytes
//   objects, each where its index entry says, after the index
//
// A string list object:
//     4      number of strings M
//     M entries, keys strictly increasing:
//       2    key
//       1    length of the text, 0 to 255
//       ...  the text's bytes (code page 437)
//
// Readers check every count, length and offset against the bytes present, so
// a damaged file yields an error status, never a read outside the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv::resource_format {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'K', 'R', 'E', 'S', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kMaxNameLength = 32;
// An index entry without its name: name length, type, offset, length, CRC.
inline constexpr std::size_t kIndexEntryFixedSize = 1 + 2 + 4 + 4 + 4;
inline constexpr std::size_t kMaxResources = 0xFFFF;

enum class ResourceType : std::uint16_t {
    StringList = 1,
};

// A name is stored as-is and compared exactly, so it may hold only characters
// that look the same everywhere.
bool IsValidName(std::string_view name);

} // namespace tv::resource_format
