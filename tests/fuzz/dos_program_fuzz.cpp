// A .COM program from anywhere, loaded into the DOS machine and run for a
// bounded number of instructions with no terminal: whatever it does to the
// BIOS data, the DOS services, the screen, the files of its drive or the
// devices, the machine ends it or stops it at the budget.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "dos/machine.hpp"
#include "fuzz_target.hpp"

namespace {

using fuzz::Require;
namespace dos = kestrel::dos;

// Enough for a program to reach the DOS and BIOS services many times over.
constexpr uint64_t kInstructionBudget = 20000;

// A console without a terminal: no input, output dropped.
class SilentConsole final : public dos::HostConsole {
public:
    bool IsTerminal(dos::StandardStream) const override { return false; }
    dos::InputRead ReadInput(std::span<uint8_t>) override { return {0, true}; }
    void WriteStream(dos::StandardStream, std::span<const uint8_t>) override {}
    void TakeKeys(std::vector<dos::KeyStroke>&) override {}
    void WaitForInput(std::chrono::milliseconds) override {}
    void ShowText(std::span<const uint8_t>) override {}
    void ShowScreen(const dos::ScreenImage&) override {}
};

// One machine for every input, its drive C: a directory of its own: a
// machine holds a megabyte and more, too much to build per input (and far
// too much under the address sanitizer). Each load starts the program on
// freshly cleared memory.
class FuzzMachine {
public:
    FuzzMachine() : drive_(MakeDrive()), machine_(console_, drive_) {}
    ~FuzzMachine() {
        std::error_code ignored;
        std::filesystem::remove_all(drive_, ignored);
    }
    FuzzMachine(const FuzzMachine&) = delete;
    FuzzMachine& operator=(const FuzzMachine&) = delete;

    dos::Machine& Machine() { return machine_; }

private:
    static std::filesystem::path MakeDrive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-fuzz-dos-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        Require(made != nullptr);
        return made;
    }

    SilentConsole console_;
    std::filesystem::path drive_;
    dos::Machine machine_;
};

void FuzzDosProgram(std::span<const uint8_t> data) {
    static FuzzMachine fuzzMachine;
    dos::Machine& machine = fuzzMachine.Machine();
    if (machine.LoadImage(data, "FUZZ.COM", "/x A.TXT") != dos::DosError::None) return;
    const std::optional<dos::ProgramExit> exit = machine.RunFor(kInstructionBudget);
    if (exit) {
        const int status = dos::HostExitStatus(*exit);
        Require(status >= 0 && status <= 255);
    }
}

std::string Bytes(std::initializer_list<uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> Seeds() {
    return {
        // Prints "Hi$" with function 09h.
        Bytes({0xB4, 0x09, 0xBA, 0x08, 0x01, 0xCD, 0x21, 0xC3, 'H', 'i', '$'}),
        // Mode 13h and a row of pixels, then function 4Ch.
        Bytes({0xB8, 0x13, 0x00, 0xCD, 0x10, 0xB8, 0x00, 0xA0, 0x8E, 0xC0, 0x31, 0xFF,
               0xB9, 0x64, 0x00, 0xB0, 0x04, 0xF3, 0xAA, 0xB8, 0x00, 0x4C, 0xCD, 0x21}),
        // Creates A.TXT, writes to it and closes it.
        Bytes({0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x1A, 0x01, 0xCD, 0x21, 0x89, 0xC3, 0xB4, 0x40, 0xB9, 0x03, 0x00,
               0xBA, 0x1A, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21, 0xC3, 'A',  '.',  'T',  'X',  'T',  0x00}),
        // Waits for a key that never comes.
        Bytes({0xB4, 0x00, 0xCD, 0x16, 0xC3}),
        // Loops forever; halts with interrupts off.
        Bytes({0xEB, 0xFE}),
        Bytes({0xFA, 0xF4}),
        // Divides by zero; an invalid opcode.
        Bytes({0x31, 0xC0, 0xF6, 0xF0}),
        Bytes({0x0F, 0x0B}),
        // Resets the mouse driver and shows its pointer.
        Bytes({0xB8, 0x00, 0x00, 0xCD, 0x33, 0xB8, 0x01, 0x00, 0xCD, 0x33, 0xC3}),
        // Writes to the text screen directly and through function 02h.
        Bytes({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC7, 0x06, 0x00, 0x00,
               0x41, 0x1F, 0xB4, 0x02, 0xB2, 0x78, 0xCD, 0x21, 0xCD, 0x20}),
    };
}

// Each input runs a whole machine.
constexpr int kSmokeInputs = 2000;

fuzz::Registration g_registration{"dos_program", FuzzDosProgram, Seeds(), kSmokeInputs};

} // namespace
