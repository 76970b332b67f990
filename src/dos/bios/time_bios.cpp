/*
 * Keeps the timer tick count and midnight flag in the BIOS data area. Initialize seeds the count
 * from the host clock, Tick advances it, and INT 1Ah reads or sets it. Time and date come straight
 * from the host clock in BCD.
 */
#include "dos/bios/time_bios.hpp"

#include "sys/clock.hpp"

namespace kestrel::dos {

namespace {

// Packs 0..99 as two BCD digits: 59 becomes 59h.
uint8_t Bcd(int value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }

} // namespace

void TimeBios::Initialize() {
    const TimeOfDay now = GetTime();
    const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.hundredths / 100.0;
    // Seconds since midnight scale to ticks: noon, 43200 s, gives 786520, and the modulo turns a
    // full day's count into 0.
    bda_.SetDoubleWord(bda::kTimerTicks, static_cast<uint32_t>(seconds * kTicksPerDay / 86400.0) % kTicksPerDay);
    bda_.SetByte(bda::kMidnight, 0);
}

void TimeBios::Tick() {
    uint32_t ticks = bda_.DoubleWord(bda::kTimerTicks) + 1;
    if (ticks >= kTicksPerDay) {
        ticks = 0;
        bda_.SetByte(bda::kMidnight, 1);
    }
    bda_.SetDoubleWord(bda::kTimerTicks, ticks);
}

HostCallStatus TimeBios::ServiceInterrupt(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    switch (regs.Byte(AH)) {
    case 0x00: {
        const uint32_t ticks = bda_.DoubleWord(bda::kTimerTicks);
        regs.word[CX] = static_cast<uint16_t>(ticks >> 16);
        regs.word[DX] = static_cast<uint16_t>(ticks);
        // The flag is reported once: reading it clears it.
        regs.SetByte(AL, bda_.Byte(bda::kMidnight));
        bda_.SetByte(bda::kMidnight, 0);
        break;
    }
    case 0x01:
        bda_.SetDoubleWord(bda::kTimerTicks, (uint32_t{regs.word[CX]} << 16) | regs.word[DX]);
        bda_.SetByte(bda::kMidnight, 0);
        break;
    case 0x02: {
        const TimeOfDay now = GetTime();
        regs.SetByte(CH, Bcd(now.hour));
        regs.SetByte(CL, Bcd(now.minute));
        regs.SetByte(DH, Bcd(now.second));
        regs.SetByte(DL, 0);
        frame.SetCarry(false);
        break;
    }
    case 0x04: {
        const CalendarDate today = GetDate();
        regs.SetByte(CH, Bcd(today.year / 100));
        regs.SetByte(CL, Bcd(today.year % 100));
        regs.SetByte(DH, Bcd(today.month));
        regs.SetByte(DL, Bcd(today.day));
        frame.SetCarry(false);
        break;
    }
    // Setting time or date succeeds without changing anything, and other functions leave registers
    // and carry as they were.
    case 0x03:
    case 0x05: frame.SetCarry(false); break; // the host's clock is not the program's to set
    default: break;
    }
    return HostCallStatus::Done;
}

} // namespace kestrel::dos
