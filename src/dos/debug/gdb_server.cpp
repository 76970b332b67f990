/*
 * Runs gdb's remote protocol over a GdbConnection against a DebugTarget. Serve reads one packet at
 * a time and hands it to Dispatch. Dispatch answers queries, register, memory and breakpoint
 * requests at once, or reports through Answer.next that the loop must resume, kill or detach. A
 * resume request first stores its Resumption in pending_; Serve then runs it through Run and keeps
 * the resulting StopEvent in lastStop_. Both the `?` reply and the later choice to pass a fault on
 * read lastStop_.
 */
#include "dos/debug/gdb_server.hpp"

#include <algorithm>
#include <array>

#include "dos/debug/gdb_registers.hpp"
#include "dos/debug/target_description.hpp"
#include "util/gdb/hex_text.hpp"

namespace kestrel::dos {

namespace {

// The largest packet the debugger may send, in the hex qSupported gives.
constexpr std::size_t kPacketSize = 0x4000;
// Must stay the hex form of kPacketSize, since only this text goes out in the qSupported reply.
constexpr std::string_view kPacketSizeHex = "4000";
// The most a memory read answers: its hex fits in one packet.
constexpr std::size_t kLargestRead = kPacketSize / 2 - 16;
constexpr std::string_view kError = "E01";
constexpr std::string_view kOk = "OK";
constexpr std::string_view kNoAckMode = "QStartNoAckMode";
constexpr std::string_view kFeaturesRead = "qXfer:features:read:target.xml:";

// One byte through HexBytes, as the stop replies carry their status or signal.
std::string TwoDigits(uint8_t value) {
    const std::array<uint8_t, 1> byte{value};
    return HexBytes(byte);
}

// "ADDR,LENGTH" as two numbers.
std::optional<std::pair<uint32_t, uint32_t>> ParseRange(std::string_view text) {
    // Both fields must parse as hex; a missing comma or either bad field fails the whole range.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto address = ParseHexNumber(text.substr(0, comma));
    const auto length = ParseHexNumber(text.substr(comma + 1));
    if (!address || !length) {
        return std::nullopt;
    }
    return std::pair{*address, *length};
}

// These are the three signals a fault stop carries; a trap or an interrupt is not included.
bool IsFaultSignal(uint8_t signal) {
    return signal == stop_signal::kIllegal || signal == stop_signal::kFloatingPoint ||
           signal == stop_signal::kSegmentation;
}

} // namespace

ProgramExit GdbServer::Serve() {
    for (;;) {
        const auto packet = connection_.ReadPacket();
        // An ended stream ends the program with SIGKILL's number. A missing packet on a live
        // stream comes from a signal.
        if (!packet && connection_.Ended()) {
            return ProgramExit{ExitKind::Stopped, stop_signal::kKill, "the debugger's connection ended"};
        }
        if (!packet) {
            // A signal woke the wait: one that stops the machine also ends
            // the program that sits stopped under the debugger.
            if (const int signal = target_.StopSignal(); signal != 0) {
                return ProgramExit{ExitKind::Stopped, static_cast<uint8_t>(signal), "the program was stopped"};
            }
            continue;
        }
        Answer answer = Dispatch(*packet);
        switch (answer.next) {
        case Next::Reply:
            connection_.Send(answer.reply);
            // Switched off only after the OK goes out; the QStartNoAckMode packet itself was still
            // acknowledged when it arrived.
            if (*packet == kNoAckMode) {
                connection_.StopAcknowledging();
            }
            break;
        case Next::Resume:
            // The stop reply goes out before returning, so the debugger sees the W reply for a
            // program that ended.
            lastStop_ = Run(pending_);
            connection_.Send(StopReply(lastStop_));
            if (lastStop_.exit) {
                return *lastStop_.exit;
            }
            break;
        // No reply is sent for `k`; vKill had its OK sent in Dispatch.
        case Next::Kill: return ProgramExit{ExitKind::Stopped, stop_signal::kKill, "the debugger ended the program"};
        case Next::Detach: connection_.Send(kOk); return target_.Detach();
        }
    }
}

GdbServer::Answer GdbServer::Dispatch(std::string_view packet) {
    // An empty reply, the default Answer, is how the protocol marks a packet unsupported; unknown
    // letters get it too.
    if (packet.empty()) {
        return {};
    }
    const std::string_view rest = packet.substr(1);
    switch (packet.front()) {
    case '?': return {Next::Reply, StopReply(lastStop_)};
    case 'g': return {Next::Reply, ReadRegisters()};
    case 'G': return {Next::Reply, WriteRegisters(rest)};
    case 'p': return {Next::Reply, ReadRegister(rest)};
    case 'P': return {Next::Reply, WriteRegister(rest)};
    case 'm': return {Next::Reply, ReadMemory(rest)};
    case 'M': return {Next::Reply, WriteMemoryHex(rest)};
    case 'X': return {Next::Reply, WriteMemoryBinary(rest)};
    case 'Z': return {Next::Reply, Breakpoint(rest, true)};
    case 'z': return {Next::Reply, Breakpoint(rest, false)};
    // There is one thread, so selecting a thread or asking whether it is alive answers OK.
    case 'H':
    case 'T': return {Next::Reply, std::string(kOk)};
    case 'k': return {Next::Kill, {}};
    case 'D': return {Next::Detach, {}};
    case 'c':
    case 's':
    case 'C':
    case 'S':
    case 'v': {
        if (packet == "vCont?") {
            return {Next::Reply, "vCont;c;C;s;S"};
        }
        if (packet == "vKill" || packet.starts_with("vKill;")) {
            connection_.Send(kOk);
            return {Next::Kill, {}};
        }
        // Any other v packet except vCont; is unsupported.
        if (packet.front() == 'v' && !packet.starts_with("vCont;")) {
            return {};
        }
        // vCont's actions follow the six characters of "vCont;".
        const auto how = packet.front() == 'v' ? ParseVCont(packet.substr(6)) : ParseResume(packet);
        if (!how) {
            return {Next::Reply, std::string(kError)};
        }
        pending_ = *how;
        return {Next::Resume, {}};
    }
    case 'q':
    case 'Q': return Query(packet);
    default: return {};
    }
}

GdbServer::Answer GdbServer::Query(std::string_view packet) {
    // Advertises the packet size, no-ack mode, the target description transfer and vCont.
    if (packet.starts_with("qSupported")) {
        return {Next::Reply,
                "PacketSize=" + std::string(kPacketSizeHex) + ";QStartNoAckMode+;qXfer:features:read+;vContSupported+"};
    }
    if (packet == kNoAckMode) return {Next::Reply, std::string(kOk)};
    // "0" tells the debugger the server created the process rather than attaching to it.
    if (packet == "qAttached") return {Next::Reply, "0"};
    if (packet == "qC") return {Next::Reply, "QC1"};
    // The thread list is a single entry, 1, in the first reply, followed by the end marker `l` in
    // the next.
    if (packet == "qfThreadInfo") return {Next::Reply, "m1"};
    if (packet == "qsThreadInfo") return {Next::Reply, "l"};
    // The rest of the packet is the "offset,length" of the piece wanted.
    if (packet.starts_with(kFeaturesRead)) return {Next::Reply, TargetDescription(packet.substr(kFeaturesRead.size()))};
    return {};
}

std::string GdbServer::ReadRegisters() {
    return HexBytes(ReadGdbRegisters(target_.Processor(), target_.Coprocessor()));
}

std::string GdbServer::WriteRegisters(std::string_view hex) {
    const auto bytes = ParseHexBytes(hex);
    return bytes && WriteGdbRegisters(target_.Processor(), *bytes) ? std::string(kOk) : std::string(kError);
}

std::string GdbServer::ReadRegister(std::string_view number) {
    const auto index = ParseHexNumber(number);
    const auto value = index ? ReadGdbRegister(target_.Processor(), target_.Coprocessor(), *index) : std::nullopt;
    return value ? HexBytes(*value) : std::string(kError);
}

std::string GdbServer::WriteRegister(std::string_view assignment) {
    // `P` comes as "number=value", with the value as hex bytes in little-endian order.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        return std::string(kError);
    }
    const auto index = ParseHexNumber(assignment.substr(0, equals));
    const auto value = ParseHexBytes(assignment.substr(equals + 1));
    return index && value && WriteGdbRegister(target_.Processor(), *index, *value) ? std::string(kOk)
                                                                                   : std::string(kError);
}

std::string GdbServer::ReadMemory(std::string_view range) {
    const auto parsed = ParseRange(range);
    if (!parsed) {
        return std::string(kError);
    }
    // A longer request is cut to kLargestRead (0x4000 / 2 - 16 = 8176 bytes) rather than refused,
    // so that its hex fits the advertised packet size.
    const auto bytes = target_.ReadMemory(parsed->first, std::min<std::size_t>(parsed->second, kLargestRead));
    return bytes ? HexBytes(*bytes) : std::string(kError);
}

std::string GdbServer::WriteMemoryHex(std::string_view request) {
    const auto colon = request.find(':');
    const auto range = ParseRange(request.substr(0, colon));
    if (colon == std::string_view::npos || !range) {
        return std::string(kError);
    }
    const auto bytes = ParseHexBytes(request.substr(colon + 1));
    // The byte count must match the stated length exactly.
    if (!bytes || bytes->size() != range->second) {
        return std::string(kError);
    }
    return target_.WriteMemory(range->first, *bytes) ? std::string(kOk) : std::string(kError);
}

std::string GdbServer::WriteMemoryBinary(std::string_view request) {
    const auto colon = request.find(':');
    const auto range = ParseRange(request.substr(0, colon));
    if (colon == std::string_view::npos || !range) {
        return std::string(kError);
    }
    // X data is binary with escape bytes; its size after unescaping must equal the stated length.
    const std::string data = UnescapeBinary(request.substr(colon + 1));
    if (data.size() != range->second) {
        return std::string(kError);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    return target_.WriteMemory(range->first, std::span(bytes, data.size())) ? std::string(kOk) : std::string(kError);
}

std::string GdbServer::Breakpoint(std::string_view request, bool insert) {
    // Z0 software breakpoints, and Z1 taken as the same: the machine has no
    // debug registers, and INT 3 serves both.
    if (!request.starts_with("0,") && !request.starts_with("1,")) {
        // An empty reply marks other kinds, such as watchpoints, as unsupported.
        return {};
    }
    const auto range = ParseRange(request.substr(2));
    if (!range) {
        return std::string(kError);
    }
    BreakpointSet& breakpoints = target_.Breakpoints();
    if (insert) {
        return breakpoints.Insert(range->first) ? std::string(kOk) : std::string(kError);
    }
    // Removal answers OK whether or not the set held the address.
    breakpoints.Remove(range->first);
    return std::string(kOk);
}

std::string GdbServer::TargetDescription(std::string_view request) {
    const auto range = ParseRange(request);
    if (!range) {
        return std::string(kError);
    }
    const std::string_view xml = TargetDescriptionXml();
    // An offset at or past the end answers `l` with no data.
    if (range->first >= xml.size()) {
        return "l";
    }
    const std::string_view part = xml.substr(range->first, range->second);
    // `l` marks the last piece. Offset 0 and length 0x100 over a longer document gives `m` and 256
    // characters, while a piece reaching the end gets `l`.
    return (range->first + part.size() >= xml.size() ? "l" : "m") + std::string(part);
}

std::optional<GdbServer::Resumption> GdbServer::ParseResume(std::string_view packet) {
    Resumption how;
    // The letter decides stepping. C and S also carry a hex signal, then an optional address after
    // a semicolon.
    how.step = packet.front() == 's' || packet.front() == 'S';
    std::string_view address = packet.substr(1);
    if (packet.front() == 'C' || packet.front() == 'S') {
        const auto semicolon = address.find(';');
        const auto signal = ParseHexNumber(address.substr(0, semicolon));
        if (!signal || *signal > 0xFF) {
            return std::nullopt;
        }
        how.signal = static_cast<uint8_t>(*signal);
        address = semicolon == std::string_view::npos ? std::string_view{} : address.substr(semicolon + 1);
    }
    if (!address.empty()) {
        // A linear address inside the code segment: IP moves, CS stays.
        const auto linear = ParseHexNumber(address);
        Registers& regs = target_.Processor().Regs();
        // The address must lie within the 64 KiB above CS*16. With CS 0x1000, linear 0x10123 gives
        // IP 0x0123, while 0x0FFFF or 0x20000 is refused.
        const uint32_t base = uint32_t{regs.segment[CS]} << 4;
        if (!linear || *linear < base || *linear - base > 0xFFFF) {
            return std::nullopt;
        }
        regs.ip = static_cast<uint16_t>(*linear - base);
    }
    return how;
}

std::optional<GdbServer::Resumption> GdbServer::ParseVCont(std::string_view actions) {
    // One thread: the first action is the one for it.
    const std::string_view action = actions.substr(0, actions.find_first_of(";:"));
    if (action == "c" || action == "s") {
        return Resumption{action == "s", 0};
    }
    // A signal action needs at least one hex digit after its letter and a value no higher than
    // 0xFF.
    if ((action.starts_with('C') || action.starts_with('S')) && action.size() > 1) {
        const auto signal = ParseHexNumber(action.substr(1));
        if (signal && *signal <= 0xFF) {
            return Resumption{action.front() == 'S', static_cast<uint8_t>(*signal)};
        }
    }
    return std::nullopt;
}

StopEvent GdbServer::Run(const Resumption& how) {
    // Applies only when resuming with the same signal the last stop reported; a trap or any other
    // signal runs as usual.
    if (IsFaultSignal(how.signal) && how.signal == lastStop_.signal) {
        // The debugger hands the fault to the program, which has no handler
        // for it: the machine ends it as it would have.
        target_.PassNextFault();
    }
    // Polled between slices of the run, so an interrupt byte from the debugger can stop it.
    const DebugTarget::InterruptCheck interrupted = [this] { return connection_.TakeInterrupt(); };
    return how.step ? target_.Step(interrupted) : target_.Continue(interrupted);
}

std::string GdbServer::StopReply(const StopEvent& stop) {
    if (stop.exit) {
        // Sends W with the host exit status as two hex digits, or S with the stop's signal, for
        // example S05 for a trap.
        return "W" + TwoDigits(static_cast<uint8_t>(HostExitStatus(*stop.exit)));
    }
    return "S" + TwoDigits(stop.signal);
}

} // namespace kestrel::dos
