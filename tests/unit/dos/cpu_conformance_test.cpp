// The processor against instructions recorded from real chips: every test
// of the 8086 suite, and the 80186 additions against the 80286 real-mode
// suite where the two processors behave alike, each run on the matching
// processor model. One gtest case per opcode file.
//
// Where the 80286 and the 80186 differ, the 80286 results are not compared:
//  - Segment-limit faults (interrupt 13): the 80286 faults on a word at offset
//    FFFFh or a stack that wraps; the 80186 wraps within the segment. Those
//    tests are skipped.
//  - FLAGS bits 12 to 15: the 80286 in real mode clears them, the 80186 keeps
//    them set like the 8086. They are masked in FLAGS and in flags pushed on
//    the stack.
//  - Addresses above 1 MiB: the 80286 reaches them, the 80186 wraps at FFFFFh.
//    Addresses are taken modulo 1 MiB; a test that would then give one byte
//    two different values is skipped.
//  - Every 80286 test ends with a HLT, so its final IP is one past ours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos/cpu/cpu.hpp"
#include "dos/memory.hpp"
#include "unit/dos/support/json_value.hpp"
#include "unit/dos/support/moo_file.hpp"

namespace kestrel::dos {
namespace {

using test::MooRegister;

namespace fs = std::filesystem;

fs::path SuiteRoot() {
    if (const char* path = std::getenv("KESTREL_CPU_TESTS"); path != nullptr && *path != '\0') {
        return path;
    }
    return fs::path(KESTREL_SOURCE_DIR) / ".." / "shared" / "cpu-tests";
}

constexpr const char* k8086Folder = "8086";
constexpr const char* k80286Folder = "80286-real-mode";

struct SuiteFile {
    std::string folder;
    std::string file; // empty when the suite is missing
};

std::vector<SuiteFile> ListSuite(const std::string& folder) {
    std::vector<SuiteFile> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SuiteRoot() / folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".MOO.gz")) {
            files.push_back({folder, name});
        }
    }
    std::sort(files.begin(), files.end(), [](const SuiteFile& a, const SuiteFile& b) { return a.file < b.file; });
    if (files.empty()) {
        files.push_back({folder, ""});
    }
    return files;
}

// "F6.7.MOO.gz" -> "F6.7"
std::string OpcodeKey(const std::string& file) { return file.substr(0, file.size() - std::string(".MOO.gz").size()); }

std::string TestName(const testing::TestParamInfo<SuiteFile>& info) {
    if (info.param.file.empty()) {
        return "suite_missing";
    }
    std::string name = "op_" + OpcodeKey(info.param.file);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// The flags an opcode leaves undefined, as a mask of the defined ones.
uint16_t DefinedFlags(const fs::path& folder, const std::string& key) {
    static std::map<fs::path, std::optional<test::JsonValue>> cache;
    auto [it, inserted] = cache.try_emplace(folder);
    if (inserted) {
        std::ifstream in(folder / "metadata.json");
        std::stringstream text;
        text << in.rdbuf();
        it->second = test::ParseJson(text.str());
    }
    if (!it->second) {
        return 0xFFFF;
    }
    const test::JsonValue* opcodes = it->second->Find("opcodes");
    const test::JsonValue* entry = opcodes != nullptr ? opcodes->Find(key.substr(0, 2)) : nullptr;
    if (entry != nullptr && key.size() > 3) {
        const test::JsonValue* regs = entry->Find("reg");
        entry = regs != nullptr ? regs->Find(key.substr(3, 1)) : nullptr;
    }
    const test::JsonValue* mask = entry != nullptr ? entry->Find("flags-mask") : nullptr;
    const auto number = mask != nullptr ? mask->Number() : std::nullopt;
    return number ? static_cast<uint16_t>(*number) : 0xFFFF;
}

std::string Hex(uint32_t value, int width) {
    std::ostringstream out;
    out << std::uppercase << std::hex;
    out.width(width);
    out.fill('0');
    out << value;
    return out.str();
}

std::string Bytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        text += (text.empty() ? "" : " ") + Hex(b, 2);
    }
    return text;
}

// Our registers in the suite's order.
uint16_t ReadRegister(const Cpu& cpu, MooRegister r) {
    const Registers& regs = cpu.Regs();
    switch (r) {
    case MooRegister::AX: return regs.word[AX];
    case MooRegister::BX: return regs.word[BX];
    case MooRegister::CX: return regs.word[CX];
    case MooRegister::DX: return regs.word[DX];
    case MooRegister::CS: return regs.segment[CS];
    case MooRegister::SS: return regs.segment[SS];
    case MooRegister::DS: return regs.segment[DS];
    case MooRegister::ES: return regs.segment[ES];
    case MooRegister::SP: return regs.word[SP];
    case MooRegister::BP: return regs.word[BP];
    case MooRegister::SI: return regs.word[SI];
    case MooRegister::DI: return regs.word[DI];
    case MooRegister::IP: return regs.ip;
    case MooRegister::Flags: return cpu.Flags();
    }
    return 0;
}

void LoadRegisters(Cpu& cpu, const test::MooRegisters& in, uint16_t flagsMask) {
    Registers& regs = cpu.Regs();
    regs.word[AX] = in.Get(MooRegister::AX);
    regs.word[BX] = in.Get(MooRegister::BX);
    regs.word[CX] = in.Get(MooRegister::CX);
    regs.word[DX] = in.Get(MooRegister::DX);
    regs.segment[CS] = in.Get(MooRegister::CS);
    regs.segment[SS] = in.Get(MooRegister::SS);
    regs.segment[DS] = in.Get(MooRegister::DS);
    regs.segment[ES] = in.Get(MooRegister::ES);
    regs.word[SP] = in.Get(MooRegister::SP);
    regs.word[BP] = in.Get(MooRegister::BP);
    regs.word[SI] = in.Get(MooRegister::SI);
    regs.word[DI] = in.Get(MooRegister::DI);
    regs.ip = in.Get(MooRegister::IP);
    cpu.SetFlags(in.Get(MooRegister::Flags) & flagsMask);
}

// Opcodes whose divide error pushes flags that hold undefined bits.
bool MayRaiseDivideError(const std::string& key) {
    return key == "D4" || key == "F6.6" || key == "F6.7" || key == "F7.6" || key == "F7.7";
}

struct SuiteRules {
    bool is80286 = false;
    uint16_t definedFlags = 0xFFFF; // flags compared after the instruction
    bool divides = false;
};

// Compares one test; an empty text when it passes.
std::string CheckOne(Cpu& cpu, Memory& memory, const test::MooTest& t, const SuiteRules& rules, bool& skipped) {
    skipped = false;
    if (rules.is80286 && t.exception && t.exception->number == 13) {
        skipped = true;
        return {};
    }
    std::unordered_map<uint32_t, uint8_t> initial;
    for (const auto& byte : t.initial.ram) {
        const uint32_t address = byte.address & kAddressMask;
        const auto [it, inserted] = initial.try_emplace(address, byte.value);
        if (!inserted && it->second != byte.value) {
            skipped = true; // two 80286 addresses that are one byte here
            return {};
        }
        memory.Write8(address, byte.value);
    }
    const uint16_t loadMask = rules.is80286 ? 0x0FFF : 0xFFFF;
    LoadRegisters(cpu, t.initial.registers, loadMask);

    const RunResult result = cpu.Run(1);

    std::ostringstream failure;
    if (result.executed != 1) {
        failure << "  did not execute one instruction (stopped after " << result.executed << ")\n";
    }
    for (std::size_t i = 0; i < test::kMooRegisterCount; ++i) {
        const auto r = static_cast<MooRegister>(i);
        uint16_t expected = t.final.registers.Has(r) ? t.final.registers.Get(r) : t.initial.registers.Get(r);
        uint16_t actual = ReadRegister(cpu, r);
        if (r == MooRegister::IP && rules.is80286) {
            expected = static_cast<uint16_t>(expected - 1);
        }
        uint16_t mask = 0xFFFF;
        if (r == MooRegister::Flags) {
            if (!t.final.registers.Has(r)) {
                expected = flag::Normalized(static_cast<uint16_t>(expected & loadMask));
            }
            mask = rules.definedFlags & (rules.is80286 ? 0x0FFF : 0xFFFF);
        }
        if ((expected & mask) != (actual & mask)) {
            failure << "  " << test::kMooRegisterNames[i] << ": expected " << Hex(expected, 4) << " got "
                    << Hex(actual, 4);
            if (mask != 0xFFFF) {
                failure << " (compared under mask " << Hex(mask, 4) << ")";
            }
            failure << "\n";
        }
    }

    // Flags pushed by an interrupt the instruction raised lie at SS:SP+4 of
    // the final state.
    std::unordered_map<uint32_t, uint8_t> byteMasks;
    const auto finalRegister = [&](MooRegister r) {
        return t.final.registers.Has(r) ? t.final.registers.Get(r) : t.initial.registers.Get(r);
    };
    const uint16_t ss = finalRegister(MooRegister::SS);
    const uint16_t finalSp = finalRegister(MooRegister::SP);
    const uint32_t pushedFlags = PhysicalAddress(ss, static_cast<uint16_t>(finalSp + 4));
    const uint32_t pushedFlagsHigh = PhysicalAddress(ss, static_cast<uint16_t>(finalSp + 5));
    if (rules.is80286 && t.exception) {
        byteMasks[pushedFlagsHigh] = 0x0F;
    }
    if (rules.divides && static_cast<uint16_t>(t.initial.registers.Get(MooRegister::SP) - 6) == finalSp) {
        byteMasks[pushedFlags] = static_cast<uint8_t>(rules.definedFlags);
        byteMasks[pushedFlagsHigh] = static_cast<uint8_t>(rules.definedFlags >> 8);
    }
    std::unordered_map<uint32_t, uint8_t> expectedFinal;
    for (const auto& byte : t.final.ram) {
        const uint32_t address = byte.address & kAddressMask;
        const auto [it, inserted] = expectedFinal.try_emplace(address, byte.value);
        if (!inserted && it->second != byte.value) {
            skipped = true;
            return {};
        }
    }
    for (const auto& [address, value] : expectedFinal) {
        const auto maskIt = byteMasks.find(address);
        const uint8_t mask = maskIt != byteMasks.end() ? maskIt->second : 0xFF;
        const uint8_t actual = memory.Read8(address);
        if ((actual & mask) != (value & mask)) {
            failure << "  memory " << Hex(address, 5) << ": expected " << Hex(value, 2) << " got " << Hex(actual, 2)
                    << "\n";
        }
    }
    for (const auto& [address, value] : initial) {
        memory.Write8(address, 0);
    }
    for (const auto& [address, value] : expectedFinal) {
        memory.Write8(address, 0);
    }
    return failure.str();
}

void PrintTo(const SuiteFile& file, std::ostream* out) { *out << file.folder << "/" << file.file; }

class CpuConformance : public testing::TestWithParam<SuiteFile> {};

TEST_P(CpuConformance, MatchesRecordedProcessor) {
    const SuiteFile& suite = GetParam();
    const fs::path folder = SuiteRoot() / suite.folder;
    if (suite.file.empty()) {
        GTEST_SKIP() << "CPU test suite not found in " << folder
                     << "; set KESTREL_CPU_TESTS to the folder that holds 8086/ and 80286-real-mode/";
    }
    const test::MooReadResult read = test::ReadMooFile((folder / suite.file).string());
    ASSERT_TRUE(read.error.empty()) << read.error;
    ASSERT_FALSE(read.file.tests.empty()) << "no tests in " << suite.file;

    const std::string key = OpcodeKey(suite.file);
    SuiteRules rules;
    rules.is80286 = suite.folder == k80286Folder;
    rules.definedFlags = DefinedFlags(folder, key);
    rules.divides = !rules.is80286 && MayRaiseDivideError(key);

    Memory memory;
    Cpu cpu(memory, nullptr, rules.is80286 ? CpuModel::I80186 : CpuModel::I8086);
    std::size_t failures = 0;
    std::size_t skipped = 0;
    std::string report;
    std::size_t position = 0;
    for (const test::MooTest& t : read.file.tests) {
        ++position;
        bool wasSkipped = false;
        const std::string failure = CheckOne(cpu, memory, t, rules, wasSkipped);
        skipped += wasSkipped ? 1 : 0;
        if (!failure.empty()) {
            if (++failures <= 5) {
                report +=
                    "test #" + std::to_string(position) + " \"" + t.name + "\" [" + Bytes(t.bytes) + "]\n" + failure;
            }
        }
    }
    RecordProperty("tests", static_cast<int>(read.file.tests.size()));
    RecordProperty("skipped", static_cast<int>(skipped));
    EXPECT_EQ(failures, 0u) << failures << " of " << read.file.tests.size() << " tests of " << suite.folder << "/"
                            << suite.file << " differ (first ones below)\n"
                            << report;
    // A suite that skipped most of its tests would prove nothing.
    EXPECT_LT(skipped * 10, read.file.tests.size()) << skipped << " tests skipped";
}

INSTANTIATE_TEST_SUITE_P(I8086, CpuConformance, testing::ValuesIn(ListSuite(k8086Folder)), TestName);
INSTANTIATE_TEST_SUITE_P(I80186, CpuConformance, testing::ValuesIn(ListSuite(k80286Folder)), TestName);

} // namespace
} // namespace kestrel::dos
