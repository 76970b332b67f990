#pragma once
// The framing of the remote debugging protocol: a packet is `$`, its
// payload, `#` and two hex digits of the payload's byte sum modulo 256.
// Between packets the peer sends `+` and `-` to acknowledge or reject one,
// and a lone 03h byte to interrupt the running program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

uint8_t PacketChecksum(std::string_view payload);

// The packet that carries `payload`, with `$`, `#`, `}` and `*` escaped as
// `}` and the byte XOR 20h, so that binary data passes unchanged.
std::string FramePacket(std::string_view payload);

// Binary data of a packet (an X packet's bytes) with its escapes undone.
std::string UnescapeBinary(std::string_view data);

struct PacketEvent {
    enum class Kind : uint8_t {
        Packet,      // a whole packet with a good checksum; `payload` holds it
        BadChecksum, // a whole packet whose checksum does not match
        Ack,         // `+`
        Nak,         // `-`: send the last packet again
        Interrupt,   // 03h
    };
    Kind kind = Kind::Packet;
    std::string payload;
};

// Splits the bytes from the peer into events, one byte at a time, so that
// a packet may arrive in any number of reads.
class PacketReader {
public:
    // The event this byte completes, if any. Bytes outside a packet that
    // mean nothing are dropped.
    std::optional<PacketEvent> Push(uint8_t byte);

private:
    enum class State : uint8_t { Idle, Payload, FirstDigit, SecondDigit };
    State state_ = State::Idle;
    std::string payload_;
    uint8_t sum_ = 0;
    uint8_t received_ = 0;
    bool badDigit_ = false;
};

} // namespace kestrel
