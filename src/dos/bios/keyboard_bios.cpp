/*
 * Emulates the keyboard path. KeyPressed queues a make code and a release code for each key, and
 * LatchNextScanCode moves one code to the data port. ServiceHardwareInterrupt then turns a latched
 * make code into a buffer code and sets the shift state. INT 16h and DOS read the buffer through
 * Peek and Take, and both of these first type one byte of redirected input if the buffer is empty.
 */
#include "dos/bios/keyboard_bios.hpp"

#include <array>

#include "dos/bios/scan_codes.hpp"

namespace kestrel::dos {

namespace {

constexpr uint8_t kBreakScanCode = 0x46; // Ctrl+Break comes as the Pause/Scroll Lock key
constexpr uint8_t kReleased = 0x80;

} // namespace

void KeyboardBios::KeyPressed(const KeyStroke& key) {
    const uint8_t scan = key.ctrlBreak ? kBreakScanCode : key.scanCode;
    pending_.push_back({scan, key});
    // The release code carries no key, so only the make code ever reaches the buffer. The release
    // is the make code with bit 7 set, so 1Eh becomes 9Eh.
    pending_.push_back({static_cast<uint8_t>(scan | kReleased), std::nullopt});
}

uint8_t KeyboardBios::LatchNextScanCode() {
    // With nothing pending, the previously latched code is returned again.
    if (!pending_.empty()) {
        latched_ = pending_.front();
        pending_.pop_front();
    }
    return latched_.scanCode;
}

bool KeyboardBios::ServiceHardwareInterrupt() {
    if (!latched_.key) {
        return false; // a release: the shift state stays as the key left it
    }
    const KeyStroke key = *latched_.key;
    // Clearing the key means a second interrupt on the same latch adds nothing.
    latched_.key.reset();
    bda_.SetByte(bda::kShiftFlags, key.shiftState);
    if (key.ctrlBreak) {
        // Ctrl+Break discards everything typed ahead, leaves a single 0000h code and sets bit 7 of
        // the break flag.
        buffer_.Clear();
        buffer_.Push(0x0000);
        bda_.SetByte(bda::kBreakFlag, 0x80);
        return true;
    }
    buffer_.Push(key.BiosCode());
    return false;
}

void KeyboardBios::TypeFromInput() {
    // At most one byte of redirected input is typed ahead, and only when the buffer is empty.
    if (inputEnded_ || console_.IsTerminal(StandardStream::Input) || !buffer_.Empty()) {
        return;
    }
    for (;;) {
        std::array<uint8_t, 1> byte{};
        const InputRead read = input_.Read(byte);
        if (read.count == 0) {
            // The ended flag is set only when the source reports its end, so an empty read that
            // has not ended is tried again on the next call.
            inputEnded_ = read.endOfInput;
            return;
        }
        // Line ends of a redirected text file are Enter keys, whichever kind.
        const uint8_t ch = byte[0];
        if (ch == '\n') {
            // CR followed by LF becomes a single Enter: an LF right after a CR is skipped and the
            // next byte is read, while a lone LF types Enter.
            const bool afterReturn = lastWasCarriageReturn_;
            lastWasCarriageReturn_ = false;
            if (afterReturn) {
                continue;
            }
            buffer_.Push(KeyForCharacter('\r').BiosCode());
            return;
        }
        lastWasCarriageReturn_ = ch == '\r';
        buffer_.Push(KeyForCharacter(ch).BiosCode());
        return;
    }
}

std::optional<uint16_t> KeyboardBios::Peek() {
    TypeFromInput();
    return buffer_.Peek();
}

std::optional<uint16_t> KeyboardBios::Take() {
    TypeFromInput();
    return buffer_.Pop();
}

HostCallStatus KeyboardBios::ServiceInterrupt(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t function = regs.Byte(AH);
    switch (function) {
    case 0x00:
    case 0x10: {
        const auto key = Take();
        // When no key is waiting, the call reports Blocked and AX is left untouched.
        if (!key) {
            return HostCallStatus::Blocked;
        }
        regs.word[AX] = *key;
        return HostCallStatus::Done;
    }
    case 0x01:
    case 0x11: {
        const auto key = Peek();
        // ZF set means no key. AX changes only when a key is waiting, and that key stays in the
        // buffer.
        frame.SetZero(!key);
        if (key) {
            regs.word[AX] = *key;
        }
        return HostCallStatus::Done;
    }
    case 0x02: regs.SetByte(AL, bda_.Byte(bda::kShiftFlags)); return HostCallStatus::Done;
    case 0x12:
        regs.SetByte(AL, bda_.Byte(bda::kShiftFlags));
        regs.SetByte(AH, bda_.Byte(bda::kShiftFlags2));
        return HostCallStatus::Done;
    // AL is 0 when the code in CX fitted into the buffer and 1 when it did not.
    case 0x05: regs.SetByte(AL, buffer_.Push(regs.word[CX]) ? 0 : 1); return HostCallStatus::Done;
    // Unknown functions return with the registers unchanged.
    default: return HostCallStatus::Done;
    }
}

} // namespace kestrel::dos
