#include "debug/screen_feed.hpp"

#include <cerrno>
#include <string>

namespace kestrel {

bool ScreenFeed::Take() {
    std::string bytes;
    // The end of the file (or a broken pipe) means the machine has ended:
    // nothing more will come.
    if (fd_.valid() && (ReadAll(fd_.get(), bytes) || (errno != EAGAIN && errno != EWOULDBLOCK))) fd_.Close();
    reader_.Feed(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    auto frame = reader_.TakeLatest();
    if (!frame) return false;
    latest_ = *frame;
    ++version_;
    return true;
}

} // namespace kestrel
