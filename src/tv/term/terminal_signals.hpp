#pragma once
// The signals a full-screen terminal program must answer, turned into bytes
// on a pipe (the self-pipe trick) so the input loop can poll() for them with
// the terminal: a window size change, and being stopped (Ctrl+Z from a shell,
// kill -TSTP) and continued.

#include <csignal>

#include "tv/term/unique_fd.hpp"

namespace tv {

class TerminalSignals {
public:
    struct Pending {
        bool resized = false;
        bool continued = false;
    };

    // Installs the handlers; the previous ones come back on destruction.
    TerminalSignals();
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    bool valid() const { return static_cast<bool>(readEnd_); }
    // Readable when a signal came.
    int fd() const { return readEnd_.get(); }
    // Reads what came since the last call.
    Pending drain();

private:
    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    struct sigaction previousWinch_ {};
    struct sigaction previousCont_ {};
    struct sigaction previousTstp_ {};
};

} // namespace tv
