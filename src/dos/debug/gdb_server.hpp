#pragma once
// The debugger's side of the machine: answers the packets of gdb's remote
// protocol from a stopped program and runs it on `s`, `c` and `vCont`,
// until the program ends, the debugger kills it or detaches, or the
// connection ends. Addresses in packets are linear (segment * 16 + offset).

#include <string>
#include <string_view>

#include "dos/debug/debug_target.hpp"
#include "dos/debug/gdb_connection.hpp"

namespace kestrel::dos {

class GdbServer {
public:
    GdbServer(GdbConnection& connection, DebugTarget& target) : connection_(connection), target_(target) {}

    // Serves the debugger, the program stopped before its first
    // instruction; returns how the program ended.
    ProgramExit Serve();

private:
    // What a packet asks of the loop besides its reply.
    enum class Next : uint8_t { Reply, Resume, Kill, Detach };
    struct Answer {
        Next next = Next::Reply;
        std::string reply;
    };
    struct Resumption {
        bool step = false;
        uint8_t signal = 0;
    };

    Answer Dispatch(std::string_view packet);
    Answer Query(std::string_view packet);
    std::string ReadRegisters();
    std::string WriteRegisters(std::string_view hex);
    std::string ReadRegister(std::string_view number);
    std::string WriteRegister(std::string_view assignment);
    std::string ReadMemory(std::string_view range);
    std::string WriteMemoryHex(std::string_view request);
    std::string WriteMemoryBinary(std::string_view request);
    std::string Breakpoint(std::string_view request, bool insert);
    std::string TargetDescription(std::string_view request);
    // `c`, `s`, `C`, `S` and `vCont`: how to run, after setting IP to an
    // address given; nothing when the packet is malformed.
    std::optional<Resumption> ParseResume(std::string_view packet);
    std::optional<Resumption> ParseVCont(std::string_view actions);
    StopEvent Run(const Resumption& how);
    static std::string StopReply(const StopEvent& stop);

    GdbConnection& connection_;
    DebugTarget& target_;
    Resumption pending_;
    StopEvent lastStop_;
};

} // namespace kestrel::dos
