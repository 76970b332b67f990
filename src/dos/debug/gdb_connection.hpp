#pragma once
// One debugger's connection: packets in and out over a byte stream, with
// the acknowledgements until the debugger turns them off, and the interrupt
// byte it sends while the program runs.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "dos/debug/byte_stream.hpp"
#include "util/gdb/gdb_packet.hpp"

namespace kestrel::dos {

class GdbConnection {
public:
    explicit GdbConnection(ByteStream& stream) : stream_(stream) {}

    // The next packet's payload, waiting for it; nothing once the stream has
    // ended (see Ended) or when a signal cut the wait short. Each good packet
    // is acknowledged and a corrupted one asked for again (until
    // acknowledgements are off).
    std::optional<std::string> ReadPacket();
    // Whether the debugger has sent the interrupt byte since the last time
    // this answered true; reads what has arrived without waiting.
    bool TakeInterrupt();
    // Sends a packet with `payload`; false when the stream has failed.
    bool Send(std::string_view payload);
    // The debugger has asked for no more `+` and `-` (QStartNoAckMode).
    void StopAcknowledging() { acknowledging_ = false; }
    bool Ended() const { return ended_; }

private:
    // Reads what there is (waiting for something when `wait`) and handles
    // it; false when nothing came.
    bool Pump(bool wait);
    void Handle(PacketEvent event);

    ByteStream& stream_;
    PacketReader reader_;
    std::deque<std::string> packets_;
    std::string lastSent_;
    bool acknowledging_ = true;
    bool interrupted_ = false;
    bool ended_ = false;
};

} // namespace kestrel::dos
