#pragma once
// Reader of the MOO files of the single-instruction CPU test suites: a gzip
// stream of chunks (a "MOO " header, then one "TEST" chunk per test holding
// NAME, BYTS, INIT, FINA and optional EXCP subchunks).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::dos::test {

// Register order of the REGS chunk's presence mask.
enum class MooRegister : uint8_t { AX, BX, CX, DX, CS, SS, DS, ES, SP, BP, SI, DI, IP, Flags };
inline constexpr std::size_t kMooRegisterCount = 14;
inline constexpr std::array<const char*, kMooRegisterCount> kMooRegisterNames = {
    "ax", "bx", "cx", "dx", "cs", "ss", "ds", "es", "sp", "bp", "si", "di", "ip", "flags"};

struct MooRegisters {
    uint16_t present = 0; // bit n set when register n is given
    std::array<uint16_t, kMooRegisterCount> value{};

    bool Has(MooRegister r) const { return (present >> static_cast<unsigned>(r)) & 1; }
    uint16_t Get(MooRegister r) const { return value[static_cast<unsigned>(r)]; }
};

struct MooByte {
    uint32_t address = 0;
    uint8_t value = 0;
};

struct MooState {
    MooRegisters registers;
    std::vector<MooByte> ram;
};

struct MooException {
    uint8_t number = 0;
    uint32_t flagsAddress = 0; // where the pushed FLAGS word lies
};

struct MooTest {
    uint32_t index = 0;
    std::string name;
    std::vector<uint8_t> bytes;
    MooState initial;
    MooState final;
    std::optional<MooException> exception;
};

struct MooFile {
    std::string cpuName;
    std::vector<MooTest> tests;
};

// Reads a gzip-compressed MOO file; an error text when it cannot.
struct MooReadResult {
    MooFile file;
    std::string error;
};
MooReadResult ReadMooFile(const std::string& path);

// The same from bytes already decompressed.
MooReadResult ParseMoo(const std::vector<uint8_t>& data);

} // namespace kestrel::dos::test
