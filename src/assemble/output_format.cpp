#include "assemble/output_format.hpp"

#include <array>

namespace kestrel {

namespace {

constexpr std::array<OutputFormat, 6> kFormats{{
    {"-f bin", ".COM"},   // COM executable file
    {"-f bin", ".SYS"},   // SYS device driver
    {"-f obj", ".OBJ"},   // DOS 16-bit object file
    {"-f win32", ".OBJ"}, // Win32 32-bit object file
    {"-f coff", ".O"},    // COFF 32-bit object file
    // OS/2 object file: the assembler writes OS/2 objects through its OMF
    // back end and knows no separate "os2" format name.
    {"-f obj", ".OBJ"},
}};

} // namespace

OutputFormat OutputFormatFor(std::uint16_t setting) {
    return setting < kFormats.size() ? kFormats[setting] : kFormats[kComExecutableFormat];
}

} // namespace kestrel
