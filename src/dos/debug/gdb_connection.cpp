/*
 * Turns stream bytes into packets through PacketReader. Payloads are queued for ReadPacket, and
 * acknowledgements are answered as the bytes arrive. The interrupt byte is recorded for
 * TakeInterrupt. Any failed read or write marks the connection ended for good.
 */
#include "dos/debug/gdb_connection.hpp"

#include <array>

namespace kestrel::dos {

std::optional<std::string> GdbConnection::ReadPacket() {
    // Pump returns false on a read of nothing, such as a poll cut short by a signal, so the wait
    // then ends without a packet.
    while (packets_.empty() && !ended_ && Pump(true)) {}
    if (packets_.empty()) {
        return std::nullopt;
    }
    std::string packet = std::move(packets_.front());
    packets_.pop_front();
    return packet;
}

bool GdbConnection::TakeInterrupt() {
    if (!ended_) {
        // This is a single read without waiting; any packets that arrive with it are queued for
        // the next ReadPacket.
        Pump(false);
    }
    const bool interrupted = interrupted_;
    interrupted_ = false;
    return interrupted;
}

bool GdbConnection::Send(std::string_view payload) {
    // Kept framed so that a Nak from the debugger can resend it unchanged.
    lastSent_ = FramePacket(payload);
    if (!stream_.Write(lastSent_)) {
        ended_ = true;
    }
    return !ended_;
}

bool GdbConnection::Pump(bool wait) {
    std::array<uint8_t, 4096> buffer{};
    const auto count = stream_.Read(buffer, wait);
    if (!count) {
        ended_ = true;
        return false;
    }
    for (std::size_t i = 0; i < *count; ++i) {
        if (auto event = reader_.Push(buffer[i])) {
            Handle(std::move(*event));
        }
    }
    return *count > 0;
}

void GdbConnection::Handle(PacketEvent event) {
    switch (event.kind) {
    case PacketEvent::Kind::Packet:
        // Each whole packet is answered with `+` and a corrupted one with `-`; a Nak resends the
        // last packet sent. All three only happen while acknowledging.
        if (acknowledging_ && !stream_.Write("+")) {
            ended_ = true;
        }
        packets_.push_back(std::move(event.payload));
        break;
    case PacketEvent::Kind::BadChecksum:
        if (acknowledging_ && !stream_.Write("-")) {
            ended_ = true;
        }
        break;
    case PacketEvent::Kind::Nak:
        if (acknowledging_ && !lastSent_.empty() && !stream_.Write(lastSent_)) {
            ended_ = true;
        }
        break;
    case PacketEvent::Kind::Interrupt: interrupted_ = true; break;
    case PacketEvent::Kind::Ack: break;
    }
}

} // namespace kestrel::dos
