#include "dos/bios/bios_rom.hpp"

#include <array>
#include <initializer_list>
#include <string_view>

#include "dos/cpu/cpu.hpp"
#include "dos/host_call.hpp"

namespace kestrel::dos {

namespace {

constexpr uint8_t kTrap = Cpu::kHostTrapOpcode;
constexpr uint8_t kTrap2 = Cpu::kHostTrapSecondByte;
constexpr uint8_t kIret = 0xCF;
constexpr uint8_t kSti = 0xFB;
constexpr uint16_t kStubArea = 0x1000;

// Writes code at a running offset of the BIOS segment.
class RomWriter {
public:
    explicit RomWriter(Memory& memory) : memory_(memory) {}

    uint16_t Emit(std::initializer_list<uint8_t> code) {
        const uint16_t start = next_;
        for (uint8_t byte : code) {
            memory_.Write8(BiosRom::kSegment, next_++, byte);
        }
        return start;
    }

private:
    Memory& memory_;
    uint16_t next_ = kStubArea;
};

void SetVector(Memory& memory, uint8_t vector, uint16_t segment, uint16_t offset) {
    memory.Write16(0, static_cast<uint16_t>(vector * 4), offset);
    memory.Write16(0, static_cast<uint16_t>(vector * 4 + 2), segment);
}

} // namespace

void BiosRom::Install(Memory& memory) {
    RomWriter rom(memory);
    const uint16_t iret = rom.Emit({kIret});
    for (unsigned vector = 0; vector < 256; ++vector) {
        SetVector(memory, static_cast<uint8_t>(vector), kSegment, iret);
    }
    auto set = [&](uint8_t vector, uint16_t offset) { SetVector(memory, vector, kSegment, offset); };

    // Faults the processor raises: the host ends the program with a message.
    set(0x00, rom.Emit({kTrap, kTrap2, host_call::kDivideError, kIret}));
    // INT 3 returns at once unless a debugger is attached.
    set(0x03, rom.Emit({kTrap, kTrap2, host_call::kBreakpoint, kIret}));
    set(0x05, rom.Emit({kTrap, kTrap2, host_call::kBoundRange, kIret}));
    set(0x06, rom.Emit({kTrap, kTrap2, host_call::kInvalidOpcode, kIret}));
    set(0x0C, rom.Emit({kTrap, kTrap2, host_call::kStackFault, kIret}));
    set(0x0D, rom.Emit({kTrap, kTrap2, host_call::kGeneralProtection, kIret}));

    // IRQ 0: count the tick, let programs hook 1Ch, acknowledge the controller.
    set(0x08, rom.Emit({kTrap, kTrap2, host_call::kTimerTick, 0xCD, 0x1C, 0x50, 0xB0, 0x20, 0xE6, 0x20, 0x58, kIret}));
    // IRQ 1: take the key from port 60h into the type-ahead buffer.
    set(0x09, rom.Emit({kTrap, kTrap2, host_call::kKeyboardHardware, 0x50, 0xB0, 0x20, 0xE6, 0x20, 0x58, kIret}));

    // BIOS services. Those that may wait enable interrupts first, so that the
    // timer and the keyboard run while they do.
    set(0x10, rom.Emit({kTrap, kTrap2, host_call::kVideo, kIret}));
    set(0x11, rom.Emit({kTrap, kTrap2, host_call::kEquipment, kIret}));
    set(0x12, rom.Emit({kTrap, kTrap2, host_call::kMemorySize, kIret}));
    set(0x13, rom.Emit({kTrap, kTrap2, host_call::kDisk, kIret}));
    set(0x14, rom.Emit({kTrap, kTrap2, host_call::kSerial, kIret}));
    set(0x15, rom.Emit({kSti, kTrap, kTrap2, host_call::kSystem, kIret}));
    set(0x16, rom.Emit({kSti, kTrap, kTrap2, host_call::kKeyboard, kIret}));
    set(0x17, rom.Emit({kTrap, kTrap2, host_call::kPrinter, kIret}));
    const uint16_t reboot = rom.Emit({kTrap, kTrap2, host_call::kReboot});
    set(0x18, reboot);
    set(0x19, reboot);
    set(0x1A, rom.Emit({kTrap, kTrap2, host_call::kTimeOfDay, kIret}));
    set(0x1B, rom.Emit({kTrap, kTrap2, host_call::kCtrlBreak, kIret}));

    // DOS.
    set(0x20, rom.Emit({kTrap, kTrap2, host_call::kTerminate}));
    set(0x21, rom.Emit({kSti, kTrap, kTrap2, host_call::kDos, kIret}));
    set(0x22, rom.Emit({kTrap, kTrap2, host_call::kTerminateAddress}));
    set(0x23, rom.Emit({kTrap, kTrap2, host_call::kCtrlC, kIret}));
    set(0x24, rom.Emit({0xB0, 0x03, kIret}));                               // critical error: fail the call
    const uint16_t absoluteDisk = rom.Emit({0xB8, 0x02, 0x80, 0xF9, 0xCB}); // AX=8002h, CF, RETF
    set(0x25, absoluteDisk);
    set(0x26, absoluteDisk);
    set(0x27, rom.Emit({kTrap, kTrap2, host_call::kTerminateResident}));
    set(0x29, rom.Emit({kSti, kTrap, kTrap2, host_call::kFastConsoleOutput, kIret}));

    // The mouse driver, a real handler so that programs looking for one find it.
    set(0x33, rom.Emit({kTrap, kTrap2, host_call::kMouse, kIret}));

    // IRQ 12: the mouse driver calls the program's event handler (INT 33h
    // function 0Ch) with the program's registers saved around it, as the
    // interrupt it is; the handler returns with RETF to the second trap.
    set(BiosRom::kMouseIrqVector, rom.Emit({0x50,  0x53,   0x51,
                                            0x52,  0x56,   0x57,
                                            0x55,  0x1E,   0x06, // push ax ... es
                                            kTrap, kTrap2, host_call::kMouseEvent,
                                            kTrap, kTrap2, host_call::kMouseEventDone,
                                            0x07,  0x1F,   0x5D,
                                            0x5F,  0x5E,   0x5A,
                                            0x59,  0x5B,   0x58,
                                            kIret})); // pop es ... ax

    // CALL 5 in the PSP, CP/M style.
    memory.Write8(kSegment, kCpmEntry, kTrap);
    memory.Write8(kSegment, kCpmEntry + 1, kTrap2);
    memory.Write8(kSegment, kCpmEntry + 2, host_call::kCpmCall);

    // The reset vector at FFFF:0000 ends the program, as a reboot would.
    const uint16_t resetOffset = 0xFFF0;
    memory.Write8(kSegment, resetOffset, 0xEA);
    memory.Write16(kSegment, resetOffset + 1, reboot);
    memory.Write16(kSegment, resetOffset + 3, kSegment);
    constexpr std::string_view kDate = "01/01/92";
    memory.WriteString(kSegment, 0xFFF5, kDate, true);
    memory.Write8(kSegment, 0xFFFE, 0xFC); // an AT-class machine
}

} // namespace kestrel::dos
