#pragma once
// The machine's I/O port map: the interrupt controller, the timer, the
// keyboard controller's data port and the colour video adapter's status and
// CRT controller registers. Any other port reads as all ones.

#include <array>
#include <cstdint>
#include <functional>

#include "dos/bios/text_screen.hpp"
#include "dos/cpu/io_bus.hpp"
#include "dos/hardware/interrupt_controller.hpp"
#include "dos/hardware/programmable_timer.hpp"

namespace kestrel::dos {

class IoPorts final : public IoBus {
public:
    using Now = std::function<ProgrammableTimer::Clock::time_point()>;

    IoPorts(InterruptController& pic, ProgrammableTimer& timer, TextScreen& screen, Now now)
        : pic_(pic), timer_(timer), screen_(screen), now_(std::move(now)) {}

    uint8_t In8(uint16_t port) override;
    void Out8(uint16_t port, uint8_t value) override;

    // The byte the keyboard controller offers at port 60h.
    void SetKeyboardData(uint8_t scanCode) { keyboardData_ = scanCode; }
    uint8_t KeyboardData() const { return keyboardData_; }

    // True once a program has programmed the video adapter directly.
    bool VideoTouched() const { return videoTouched_; }

private:
    uint8_t ReadCrtc() const;
    void WriteCrtc(uint8_t value);

    InterruptController& pic_;
    ProgrammableTimer& timer_;
    TextScreen& screen_;
    Now now_;
    uint8_t keyboardData_ = 0;
    uint8_t portB_ = 0;
    uint8_t crtcIndex_ = 0;
    std::array<uint8_t, 32> crtc_{};
    uint32_t statusReads_ = 0;
    uint32_t refreshReads_ = 0;
    bool videoTouched_ = false;
};

} // namespace kestrel::dos
