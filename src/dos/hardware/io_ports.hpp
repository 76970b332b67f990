#pragma once
// The machine's I/O port map: the interrupt controller, the timer, the
// keyboard controller's data port, and the VGA's DAC, status and CRT
// controller registers. Any other port reads as all ones.

#include <array>
#include <cstdint>
#include <functional>

#include "dos/bios/text_screen.hpp"
#include "dos/cpu/io_bus.hpp"
#include "dos/hardware/interrupt_controller.hpp"
#include "dos/hardware/programmable_timer.hpp"
#include "dos/hardware/vga_dac.hpp"

namespace kestrel::dos {

class IoPorts final : public IoBus {
public:
    using Now = std::function<ProgrammableTimer::Clock::time_point()>;

    IoPorts(InterruptController& pic, ProgrammableTimer& timer, TextScreen& screen, VgaDac& dac, Now now)
        : pic_(pic), timer_(timer), screen_(screen), dac_(dac), now_(std::move(now)) {}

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
    VgaDac& dac_;
    Now now_;
    uint8_t keyboardData_ = 0;
    uint8_t portB_ = 0;
    uint8_t crtcIndex_ = 0;
    std::array<uint8_t, 32> crtc_{};
    uint8_t pixelMask_ = 0xFF; // kept for programs that read it back; every pixel is shown whole
    uint32_t refreshReads_ = 0;
    bool videoTouched_ = false;
};

} // namespace kestrel::dos
