#pragma once
// The debugger's side of the remote debugging protocol, over a connected
// socket or pipe: requests answered by one packet, a program set running
// whose stop reply comes later, and the interrupt byte. Acknowledgements
// are handled here and turned off when the stub agrees (QStartNoAckMode).
// Nothing here blocks for longer than the caller allows.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "sys/file_descriptor.hpp"
#include "util/gdb/gdb_packet.hpp"

namespace kestrel {

class GdbClient {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit GdbClient(FileDescriptor fd) : fd_(std::move(fd)) {}

    // Agrees on the features and stops the acknowledgements; false when
    // the stub does not answer in time.
    bool Start(Milliseconds timeout);

    // Sends a packet and waits for the reply packet; nothing when none came
    // in time or the connection ended. Replies are taken in order: after a
    // request that timed out, the connection is out of step and best ended.
    std::optional<std::string> Request(std::string_view payload, Milliseconds timeout);
    // Sends a packet whose answer is a stop reply that comes when the
    // program stops (c, s, vCont); false when it could not be sent.
    bool Resume(std::string_view payload);
    // The stop reply of the program set running, waiting up to `timeout`
    // (zero: only what has arrived).
    std::optional<std::string> TakeReply(Milliseconds timeout);
    // Asks the running program to stop; its stop reply follows.
    bool Interrupt();

    int Fd() const { return fd_.get(); }
    bool Ended() const { return ended_; }

private:
    bool Send(std::string_view payload);
    // Reads what has arrived, waiting up to `timeout` for something.
    void Pump(Milliseconds timeout);

    FileDescriptor fd_;
    PacketReader reader_;
    std::deque<std::string> replies_;
    std::string lastSent_;
    bool acknowledging_ = true;
    bool ended_ = false;
};

} // namespace kestrel
