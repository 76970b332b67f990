#pragma once
// The processor's I/O port space. Ports nobody answers read as all ones, as on
// an open bus.

#include <cstdint>

namespace kestrel::dos {

class IoBus {
public:
    virtual ~IoBus() = default;
    virtual uint8_t In8(uint16_t port) = 0;
    virtual void Out8(uint16_t port, uint8_t value) = 0;

    // Word transfers are two byte transfers, low port first.
    virtual uint16_t In16(uint16_t port) {
        const uint8_t low = In8(port);
        return static_cast<uint16_t>(low | (In8(static_cast<uint16_t>(port + 1)) << 8));
    }
    virtual void Out16(uint16_t port, uint16_t value) {
        Out8(port, static_cast<uint8_t>(value));
        Out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
    }
};

} // namespace kestrel::dos
