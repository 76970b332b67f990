#include "debug/screen_feed.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace kestrel {

bool ScreenFeed::Take() {
    std::array<uint8_t, 16384> buffer{};
    while (fd_.valid()) {
        const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            // The machine has ended: nothing more will come.
            fd_.Close();
            break;
        }
        reader_.Feed(std::span(buffer.data(), static_cast<std::size_t>(n)));
    }
    auto frame = reader_.TakeLatest();
    if (!frame) return false;
    latest_ = *frame;
    ++version_;
    return true;
}

} // namespace kestrel
