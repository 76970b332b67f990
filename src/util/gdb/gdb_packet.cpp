/*
 * Frames packets of the remote debugging protocol and splits the bytes from the peer into events.
 * FramePacket escapes the payload and appends the checksum of the escaped text; PacketReader sums
 * the bytes exactly as they arrive, so the two agree. The reader leaves escapes in the payload,
 * and UnescapeBinary removes them for binary data.
 */
#include "util/gdb/gdb_packet.hpp"

#include <array>

#include "util/gdb/hex_text.hpp"

namespace kestrel {

namespace {

constexpr char kEscape = '}';
constexpr uint8_t kEscapeXor = 0x20;
constexpr uint8_t kInterruptByte = 0x03;

bool NeedsEscape(char c) { return c == '$' || c == '#' || c == kEscape || c == '*'; }

} // namespace

uint8_t PacketChecksum(std::string_view payload) {
    uint8_t sum = 0;
    for (char c : payload) {
        // The sum wraps modulo 256: "OK" is 4Fh + 4Bh = 9Ah, so its packet ends "#9a".
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    }
    return sum;
}

std::string FramePacket(std::string_view payload) {
    std::string body;
    body.reserve(payload.size() + 8);
    for (char c : payload) {
        if (NeedsEscape(c)) {
            body.push_back(kEscape);
            body.push_back(static_cast<char>(c ^ kEscapeXor));
        } else {
            body.push_back(c);
        }
    }
    // The checksum covers the escaped body, which is what is sent: '#' (23h) goes out as '}' and
    // 03h, and both bytes are summed.
    const std::array<uint8_t, 1> sum{PacketChecksum(body)};
    return "$" + body + "#" + HexBytes(sum);
}

std::string UnescapeBinary(std::string_view data) {
    std::string bytes;
    bytes.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A '}' as the last byte has nothing to escape and is kept as it is.
        if (data[i] == kEscape && i + 1 < data.size()) {
            bytes.push_back(static_cast<char>(data[++i] ^ kEscapeXor));
        } else {
            bytes.push_back(data[i]);
        }
    }
    return bytes;
}

std::optional<PacketEvent> PacketReader::Push(uint8_t byte) {
    const char c = static_cast<char>(byte);
    switch (state_) {
    case State::Idle:
        // A '$' starts a new packet and clears whatever remains of the last one.
        if (c == '$') {
            payload_.clear();
            sum_ = 0;
            state_ = State::Payload;
        } else if (c == '+') {
            return PacketEvent{PacketEvent::Kind::Ack, {}};
        } else if (c == '-') {
            return PacketEvent{PacketEvent::Kind::Nak, {}};
        } else if (byte == kInterruptByte) {
            return PacketEvent{PacketEvent::Kind::Interrupt, {}};
        }
        return std::nullopt;
    case State::Payload:
        if (c == '#') {
            state_ = State::FirstDigit;
        } else if (c == '$') {
            // A packet started over: the earlier one was cut short.
            payload_.clear();
            sum_ = 0;
        } else {
            payload_.push_back(c);
            // The sum is taken over the raw bytes, escapes included, to match what the sender
            // summed.
            sum_ = static_cast<uint8_t>(sum_ + byte);
        }
        return std::nullopt;
    case State::FirstDigit:
    case State::SecondDigit: {
        const auto digit = ParseHexNumber(std::string_view(&c, 1));
        // The first digit resets badDigit_ and every later one can only set it; the received value
        // is built high digit first, so "9a" gives 9, then 9Ah.
        badDigit_ = (state_ == State::FirstDigit ? false : badDigit_) || !digit;
        received_ = static_cast<uint8_t>((state_ == State::FirstDigit ? 0 : received_ << 4) | digit.value_or(0));
        if (state_ == State::FirstDigit) {
            state_ = State::SecondDigit;
            return std::nullopt;
        }
        state_ = State::Idle;
        const bool good = !badDigit_ && received_ == sum_;
        // The payload is moved out; the next '$' clears it again.
        return PacketEvent{good ? PacketEvent::Kind::Packet : PacketEvent::Kind::BadChecksum, std::move(payload_)};
    }
    }
    return std::nullopt;
}

} // namespace kestrel
