/*
 * Runs requests and replies of the remote debugging protocol over one descriptor. Send frames each
 * payload and keeps it in lastSent_ for resending; Pump reads what has arrived, acknowledges or
 * rejects packets, and queues good ones in replies_; TakeReply hands the queued replies out in
 * order. Once ended_ is set, whether by a failed write or a closed connection, sending stops at
 * once and waiting stops after the queue is empty.
 */
#include "util/gdb/gdb_client.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kInterruptByte = 0x03;

} // namespace

bool GdbClient::Start(Milliseconds timeout) {
    // A failed qSupported gives false; after that, no-ack mode starts only on "OK", while any
    // reply to it counts as success.
    if (!Request("qSupported:swbreak+;vContSupported+", timeout)) return false;
    const auto reply = Request("QStartNoAckMode", timeout);
    if (reply && *reply == "OK") acknowledging_ = false;
    return reply.has_value();
}

std::optional<std::string> GdbClient::Request(std::string_view payload, Milliseconds timeout) {
    if (!Send(payload)) return std::nullopt;
    return TakeReply(timeout);
}

bool GdbClient::Resume(std::string_view payload) { return Send(payload); }

std::optional<std::string> GdbClient::TakeReply(Milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!replies_.empty()) {
            std::string reply = std::move(replies_.front());
            replies_.pop_front();
            return reply;
        }
        if (ended_) return std::nullopt;
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
        // Time already past gives a zero poll, so a zero timeout still reads once what has
        // arrived.
        Pump(left.count() > 0 ? left : Milliseconds{0});
        if (replies_.empty() && Clock::now() >= deadline) return std::nullopt;
    }
}

// The interrupt byte goes out raw, without a frame, and is not kept for resending.
bool GdbClient::Interrupt() { return !ended_ && WriteAllToPeer(fd_.get(), std::string_view(&kInterruptByte, 1)); }

bool GdbClient::Send(std::string_view payload) {
    if (ended_) return false;
    // Kept so that a '-' from the stub can be answered by sending the same framed packet again.
    lastSent_ = FramePacket(payload);
    if (WriteAllToPeer(fd_.get(), lastSent_)) return true;
    ended_ = true;
    return false;
}

void GdbClient::Pump(Milliseconds timeout) {
    pollfd fd{fd_.get(), POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return;
    std::array<char, 4096> buffer{};
    const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
    // An interrupted or would-block read is retried on the next call; end of file or any other
    // error ends the connection.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        ended_ = true;
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        const auto event = reader_.Push(static_cast<uint8_t>(buffer[static_cast<size_t>(i)]));
        if (!event) continue;
        switch (event->kind) {
        case PacketEvent::Kind::Packet:
            // Each good packet is acknowledged only while acknowledging_ is set, and queued even
            // after no-ack mode starts.
            if (acknowledging_) (void)WriteAllToPeer(fd_.get(), "+");
            replies_.push_back(event->payload);
            break;
        case PacketEvent::Kind::BadChecksum:
            if (acknowledging_) (void)WriteAllToPeer(fd_.get(), "-");
            break;
        case PacketEvent::Kind::Nak:
            // The stub asks for the last packet again.
            if (!lastSent_.empty() && !WriteAllToPeer(fd_.get(), lastSent_)) ended_ = true;
            break;
        case PacketEvent::Kind::Ack:
        case PacketEvent::Kind::Interrupt: break;
        }
    }
}

} // namespace kestrel
