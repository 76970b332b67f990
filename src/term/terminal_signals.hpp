#pragma once
// The signals a full-screen terminal program must answer, turned into bytes
// on a pipe (the self-pipe trick) so the input loop can poll() for them with
// the terminal: a window size change, being stopped (Ctrl+Z from a shell,
// kill -TSTP) and continued, and being asked to end (SIGHUP when the terminal
// closes; SIGTERM, SIGINT, SIGQUIT, SIGUSR1 or SIGUSR2 sent from outside, as
// the keys that raise SIGINT and SIGQUIT are plain keys in raw mode; when they
// do come from the terminal, around a child program's run, they are the
// child's and ignored here). A second request to end while the first still
// waits ends the program at once: it is not taking events.

#include <array>
#include <csignal>

#include "sys/file_descriptor.hpp"

namespace term {

class TerminalSignals {
public:
    struct Pending {
        bool resized = false;
        bool continued = false;
        int stopSignal = 0; // the signal that asked to end, 0 if none
    };

    // Installs the handlers; the previous ones come back on destruction.
    TerminalSignals();
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    bool Valid() const { return readEnd_.valid() && endReadEnd_.valid(); }
    // Readable when a signal came.
    int Fd() const { return readEnd_.get(); }
    // Reads what came since the last call.
    Pending Drain();

private:
    kestrel::FileDescriptor readEnd_;
    kestrel::FileDescriptor writeEnd_;
    // The notice behind EndRequestFd(): never drained.
    kestrel::FileDescriptor endReadEnd_;
    kestrel::FileDescriptor endWriteEnd_;
    // The handlers in place before, in the order of the installed signals.
    std::array<struct sigaction, 9> previous_{};
};

// Readable from the first request to end on, and for good: for the waits
// that happen away from the input loop (a child program, a key press after
// it), which must not outlast such a request. -1 while no TerminalSignals
// is installed.
int EndRequestFd();

} // namespace term
