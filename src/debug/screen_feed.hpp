#pragma once
// The debugged machine's screen as it sends it: frames read without
// waiting from the descriptor it writes them to, the newest kept.

#include <cstdint>

#include "sys/file_descriptor.hpp"
#include "util/screen/screen_frame.hpp"

namespace kestrel {

class ScreenFeed {
public:
    // Reads from `fd`, which must be non-blocking.
    explicit ScreenFeed(FileDescriptor fd) : fd_(std::move(fd)) {}

    // Reads what has come; true when it held a newer frame.
    bool Take();
    // The descriptor to wait on; -1 once the machine has closed it.
    int Fd() const { return fd_.get(); }

    // The newest frame (a blank screen before any), and how many newer
    // frames have replaced the one before.
    const ScreenFrame& Latest() const { return latest_; }
    uint64_t Version() const { return version_; }

private:
    FileDescriptor fd_;
    ScreenFrameReader reader_;
    ScreenFrame latest_{};
    uint64_t version_ = 0;
};

} // namespace kestrel
