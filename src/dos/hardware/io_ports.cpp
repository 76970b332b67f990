/*
 * Routes port reads and writes to the interrupt controller, the timer, the DAC and the text
 * screen, reading the clock through now_ each time the timer or the 3DAh status needs it. The CRT
 * controller's cursor registers are not stored but mapped onto the active page's cursor and cursor
 * shape in TextScreen. Its other registers are kept in crtc_ only so that reads return what was
 * written.
 */
#include "dos/hardware/io_ports.hpp"

#include "dos/hardware/video_timing.hpp"

namespace kestrel::dos {

namespace {

constexpr uint8_t kCursorStart = 0x0A;
constexpr uint8_t kCursorEnd = 0x0B;
constexpr uint8_t kCursorHigh = 0x0E;
constexpr uint8_t kCursorLow = 0x0F;

} // namespace

uint8_t IoPorts::In8(uint16_t port) {
    switch (port) {
    case 0x20: return pic_.InService();
    case 0x21: return pic_.Mask();
    case 0x40: return timer_.ReadCounter(now_());
    case 0x60: return keyboardData_;
    case 0x61:
        // Bit 4 follows the memory refresh; programs time short delays on it.
        return static_cast<uint8_t>((portB_ & 0x0F) | (((++refreshReads_ >> 2) & 1) << 4));
    case 0x64: return 0x1C;
    case 0x3D4: return crtcIndex_;
    case 0x3D5: return ReadCrtc();
    case 0x3C6: return pixelMask_;
    case 0x3C7: return dac_.State();
    case 0x3C8: return dac_.WriteIndex();
    case 0x3C9: return dac_.ReadData();
    case 0x3DA: return VideoInputStatus(now_().time_since_epoch());
    default: return 0xFF;
    }
}

void IoPorts::Out8(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x20:
        // Only OCW2 values whose top three bits are 001, such as 20h, end the highest in-service
        // interrupt; other command values are ignored.
        if ((value & 0xE0) == 0x20) {
            pic_.EndOfInterrupt();
        }
        break;
    case 0x21: pic_.SetMask(value); break;
    case 0x40: timer_.WriteCounter(value, now_()); break;
    case 0x43: timer_.WriteCommand(value, now_()); break;
    case 0x61: portB_ = value; break;
    case 0x3C6: pixelMask_ = value; break;
    case 0x3C7: dac_.SetReadIndex(value); break;
    case 0x3C8: dac_.SetWriteIndex(value); break;
    case 0x3C9: dac_.WriteData(value); break;
    // The index is masked to 0 to 31, the size of crtc_.
    case 0x3D4: crtcIndex_ = value & 0x1F; break;
    case 0x3D5: WriteCrtc(value); break;
    default: break;
    }
}

uint8_t IoPorts::ReadCrtc() const {
    const CursorPosition cursor = screen_.Cursor(screen_.ActivePage());
    // The cursor location is row * kColumns + column. With kColumns of 80, row 2 and column 5 give
    // 165, so register 0Eh reads 0 and 0Fh reads A5h.
    const uint16_t location = static_cast<uint16_t>(cursor.row * TextScreen::kColumns + cursor.column);
    switch (crtcIndex_) {
    case kCursorHigh: return static_cast<uint8_t>(location >> 8);
    case kCursorLow: return static_cast<uint8_t>(location);
    case kCursorStart: return static_cast<uint8_t>(screen_.CursorShape() >> 8);
    case kCursorEnd: return static_cast<uint8_t>(screen_.CursorShape());
    default: return crtc_[crtcIndex_];
    }
}

void IoPorts::WriteCrtc(uint8_t value) {
    crtc_[crtcIndex_] = value;
    const uint8_t page = screen_.ActivePage();
    switch (crtcIndex_) {
    case kCursorHigh:
    case kCursorLow: {
        const CursorPosition cursor = screen_.Cursor(page);
        uint16_t location = static_cast<uint16_t>(cursor.row * TextScreen::kColumns + cursor.column);
        // Each write replaces one byte of the current location, so between a high-byte write and a
        // low-byte write the cursor sits at a mixed position. The modulo then wraps any value past
        // the last cell back onto the screen.
        location = crtcIndex_ == kCursorHigh ? static_cast<uint16_t>((location & 0x00FF) | (value << 8))
                                             : static_cast<uint16_t>((location & 0xFF00) | value);
        location %= TextScreen::kColumns * TextScreen::kRows;
        screen_.SetCursor(page, {static_cast<uint8_t>(location / TextScreen::kColumns),
                                 static_cast<uint8_t>(location % TextScreen::kColumns)});
        videoTouched_ = true;
        break;
    }
    case kCursorStart:
        screen_.SetCursorShape(value, static_cast<uint8_t>(screen_.CursorShape()));
        videoTouched_ = true;
        break;
    case kCursorEnd:
        screen_.SetCursorShape(static_cast<uint8_t>(screen_.CursorShape() >> 8), value);
        videoTouched_ = true;
        break;
    default: break;
    }
}

} // namespace kestrel::dos
