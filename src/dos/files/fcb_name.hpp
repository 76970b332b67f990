#pragma once
// File names parsed into a file control block (drive, eight characters of
// name, three of extension), as function 29h parses them and as the command
// interpreter fills the FCBs at 5Ch and 6Ch from a program's parameters.

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrel::dos {

// The drive byte, name and extension at the start of an FCB.
using FcbName = std::array<uint8_t, 12>;

// The option bits of function 29h (AL).
namespace fcb_parse {
inline constexpr uint8_t kSkipSeparators = 0x01; // skip leading separators, not only blanks
inline constexpr uint8_t kKeepDrive = 0x02;      // leave the drive when none is given
inline constexpr uint8_t kKeepName = 0x04;       // leave the name when none is given
inline constexpr uint8_t kKeepExtension = 0x08;  // leave the extension when none is given
} // namespace fcb_parse

// What function 29h returns in AL.
inline constexpr uint8_t kFcbNameOk = 0x00;
inline constexpr uint8_t kFcbNameWildcards = 0x01;
inline constexpr uint8_t kFcbNameBadDrive = 0xFF;

// Parses the file name at the start of `text` into `fcb` and moves `text`
// past it. Asterisks become question marks; letters are upper-cased.
uint8_t ParseFcbName(std::string_view& text, FcbName& fcb, uint8_t options);

} // namespace kestrel::dos
