#pragma once
// The VGA's digital-to-analogue converter: 256 colour registers of three
// 6-bit levels (red, green, blue), reached through ports 3C7h-3C9h or the
// video BIOS. A write index and a read index each step through the three
// levels of a register and then on to the next register.

#include <array>
#include <cstdint>
#include <span>

namespace kestrel::dos {

struct DacColor {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const DacColor&, const DacColor&) = default;
};

class VgaDac {
public:
    static constexpr std::size_t kRegisters = 256;

    // The colours a VGA BIOS loads with a 256-colour mode.
    void LoadDefaultPalette();

    DacColor Get(uint8_t index) const;
    void Set(uint8_t index, DacColor color);

    // Port 3C8h: the register the next writes to 3C9h go to.
    void SetWriteIndex(uint8_t index);
    uint8_t WriteIndex() const { return writeIndex_; }
    // Port 3C7h: the register the next reads of 3C9h come from.
    void SetReadIndex(uint8_t index);
    // Port 3C9h.
    void WriteData(uint8_t value);
    uint8_t ReadData();
    // Port 3C7h read: 3 after a read index was set, 0 after a write index.
    uint8_t State() const { return readMode_ ? 0x03 : 0x00; }

    // Red, green, blue of every register, for the display.
    std::span<const uint8_t, kRegisters * 3> Levels() const { return levels_; }

private:
    std::array<uint8_t, kRegisters * 3> levels_{};
    uint8_t writeIndex_ = 0;
    uint8_t writeComponent_ = 0;
    std::array<uint8_t, 3> pending_{}; // a register changes once its three levels are in
    uint8_t readIndex_ = 0;
    uint8_t readComponent_ = 0;
    bool readMode_ = false;
};

} // namespace kestrel::dos
