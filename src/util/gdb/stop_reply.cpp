#include "util/gdb/stop_reply.hpp"

#include "util/gdb/hex_text.hpp"

namespace kestrel {

std::optional<StopReply> ParseStopReply(std::string_view reply) {
    if (reply.size() < 3) return std::nullopt;
    // Two hex digits follow the letter; T adds "name:value;" pairs, W and X
    // may add ";process:pid".
    const auto value = ParseHexNumber(reply.substr(1, 2));
    if (!value) return std::nullopt;
    const int number = static_cast<int>(*value);
    switch (reply.front()) {
    case 'S':
    case 'T': return StopReply{StopReply::Kind::Stopped, number};
    case 'W': return StopReply{StopReply::Kind::Exited, number};
    case 'X': return StopReply{StopReply::Kind::Killed, number};
    default: return std::nullopt;
    }
}

} // namespace kestrel
