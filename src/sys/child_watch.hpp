#pragma once
// Sleeping until something happens to a running child program: it ends or
// stops, the caller is asked to end, or the terminal hangs up. SIGCHLD is
// blocked for the watch's lifetime and read from a signal descriptor, so no
// state change is lost between a look at the child and the sleep.

namespace kestrel {

class ChildWatch {
public:
    enum class Wake {
        ChildChanged, // it may have ended or stopped: look with waitpid
        EndRequested, // the end-request descriptor became readable
        TerminalLost, // the terminal hung up
        KeysTyped,    // the keyboard descriptor has something to read
        TimedOut,
    };

    // Made before the child is forked, so that its first change is seen.
    ChildWatch();
    ~ChildWatch();
    ChildWatch(const ChildWatch&) = delete;
    ChildWatch& operator=(const ChildWatch&) = delete;

    // endRequestFd, terminalFd (for its hang-up) and keyboardFd (for what is
    // typed, and its hang-up) are watched when not -1; timeoutMs -1 waits
    // for ever.
    Wake Sleep(int endRequestFd, int terminalFd, int timeoutMs, int keyboardFd = -1);

private:
    int signalFd_ = -1;
    bool blocked_ = false;
};

// Whether the descriptor is readable now (an end request already made).
bool ReadableNow(int fd);

} // namespace kestrel
