#pragma once
// The numbers the BIOS stubs pass to the host with the trap opcode (most are
// the interrupt vector the stub serves; the rest are entry points of their
// own), and what a service answers.

#include <cstdint>

namespace kestrel::dos::host_call {

inline constexpr uint8_t kDivideError = 0x00;
inline constexpr uint8_t kBreakpoint = 0x03;
inline constexpr uint8_t kBoundRange = 0x05;
inline constexpr uint8_t kInvalidOpcode = 0x06;
inline constexpr uint8_t kStackFault = 0x0C;
inline constexpr uint8_t kGeneralProtection = 0x0D;
inline constexpr uint8_t kTimerTick = 0x08;
inline constexpr uint8_t kKeyboardHardware = 0x09;
inline constexpr uint8_t kVideo = 0x10;
inline constexpr uint8_t kEquipment = 0x11;
inline constexpr uint8_t kMemorySize = 0x12;
inline constexpr uint8_t kDisk = 0x13;
inline constexpr uint8_t kSerial = 0x14;
inline constexpr uint8_t kSystem = 0x15;
inline constexpr uint8_t kKeyboard = 0x16;
inline constexpr uint8_t kPrinter = 0x17;
inline constexpr uint8_t kTimeOfDay = 0x1A;
inline constexpr uint8_t kCtrlBreak = 0x1B;
inline constexpr uint8_t kTerminate = 0x20;
inline constexpr uint8_t kDos = 0x21;
inline constexpr uint8_t kTerminateAddress = 0x22;
inline constexpr uint8_t kCtrlC = 0x23;
inline constexpr uint8_t kTerminateResident = 0x27;
inline constexpr uint8_t kFastConsoleOutput = 0x29;
inline constexpr uint8_t kMouse = 0x33;
inline constexpr uint8_t kReboot = 0xF0;
inline constexpr uint8_t kCpmCall = 0xF1;
// IRQ 12's handler: the call of the program's mouse event handler, and its
// return.
inline constexpr uint8_t kMouseEvent = 0xF2;
inline constexpr uint8_t kMouseEventDone = 0xF3;

} // namespace kestrel::dos::host_call

namespace kestrel::dos {

// What a host service asks of the machine after it returns.
enum class HostCallStatus : uint8_t {
    Done,    // continue the program
    Blocked, // waiting for input or time: run the trap again later
    Yield,   // more to do: run the trap again once the machine has looked
             // at its stop requests and devices
    Exit,    // the program has ended
};

} // namespace kestrel::dos
