// Bytes from a debugger's connection: the packet reader of kestrel-dos
// --gdb makes events of any stream, each packet ended by its own '#', and a
// payload framed with escapes comes back whole.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_target.hpp"
#include "util/gdb/gdb_packet.hpp"

namespace {

using fuzz::Require;
using kestrel::FramePacket;
using kestrel::PacketEvent;
using kestrel::PacketReader;
using kestrel::UnescapeBinary;

std::vector<PacketEvent> Events(std::span<const uint8_t> bytes) {
    PacketReader reader;
    std::vector<PacketEvent> events;
    for (uint8_t byte : bytes) {
        if (auto event = reader.Push(byte)) events.push_back(std::move(*event));
    }
    return events;
}

void FuzzGdbPacket(std::span<const uint8_t> data) {
    const std::vector<PacketEvent> events = Events(data);
    std::size_t packets = 0;
    for (const PacketEvent& event : events) {
        const bool packet = event.kind == PacketEvent::Kind::Packet || event.kind == PacketEvent::Kind::BadChecksum;
        packets += packet ? 1 : 0;
        Require(!packet || event.payload.find('#') == std::string::npos);
    }
    Require(packets <= static_cast<std::size_t>(std::count(data.begin(), data.end(), '#')));
    // Any payload, binary included, survives framing.
    const std::string_view payload(reinterpret_cast<const char*>(data.data()), data.size());
    const std::string framed = FramePacket(payload);
    const auto* bytes = reinterpret_cast<const uint8_t*>(framed.data());
    const std::vector<PacketEvent> back = Events(std::span(bytes, framed.size()));
    Require(back.size() == 1 && back[0].kind == PacketEvent::Kind::Packet);
    Require(UnescapeBinary(back[0].payload) == payload);
}

fuzz::Registration g_registration{"gdb_packet",
                                  FuzzGdbPacket,
                                  {"+$qSupported:multiprocess+;swbreak+#c9", "$g#67$m100,4#5e-\x03",
                                   "$X1000,4:}\x03}\x04}]}\x0a#00", "$vCont;s:1;c#a8+"}};

} // namespace
