#pragma once
// Keys from a descriptor that carries the bytes a terminal sends for them:
// the terminal itself, or a pipe or socket from a front end that keeps the
// terminal for itself. Its end (or a read error: the terminal is gone)
// means no more keys, never the end of the program.

#include <chrono>
#include <vector>

#include "dos/bios/key_stroke.hpp"
#include "dos/console/key_decoder.hpp"
#include "dos/console/pointer_event.hpp"

namespace kestrel::dos {

class KeyStream {
public:
    // `fd` is not owned; a negative one is a keyboard nobody types on.
    explicit KeyStream(int fd) : fd_(fd), ended_(fd < 0) {}

    // The keys whose bytes have come since the last call; a lone Escape
    // once nothing has followed it for the escape time. Mouse reports among
    // them go to `pointer` when given.
    void Take(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer = nullptr);

    // Returns when bytes may be waiting, an Escape is due, or the time has
    // passed; after the end, only when the time has passed.
    void Wait(std::chrono::milliseconds timeout);
    // Whether an Escape waits for the rest of its sequence.
    bool HasPending() const { return decoder_.HasPending(); }

    bool Ended() const { return ended_; }

private:
    bool Readable(int timeoutMilliseconds) const;

    int fd_;
    bool ended_;
    KeyDecoder decoder_;
    std::chrono::steady_clock::time_point lastBytes_;
};

} // namespace kestrel::dos
