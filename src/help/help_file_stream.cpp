// The help stream over a file: read with pread where asked, never loaded
// whole. Records are read a few bytes at a time, so a small window of the
// file is kept to spare one system call per number.

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "help/help_stream.hpp"
#include "sys/file_descriptor.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel {
namespace {

constexpr std::size_t kWindowSize = 4096;

class TFileHelpStream final : public THelpStream {
public:
    explicit TFileHelpStream(const std::string& path) : file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        // A directory opens for reading too, but holds no help.
        if (!file_.valid() || ::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            status_ = tv::stInitError;
            file_.Close();
            return;
        }
        size_ = static_cast<uint64_t>(info.st_size);
    }

    int Status() const override { return status_; }
    uint64_t Size() const override { return size_; }

    bool ReadAt(uint64_t position, std::span<uint8_t> out) override {
        if (position > size_ || out.size() > size_ - position || !Read(position, out)) {
            if (status_ == tv::stOk) status_ = tv::stReadError;
            return false;
        }
        return true;
    }

private:
    bool Read(uint64_t position, std::span<uint8_t> out) {
        if (out.size() > kWindowSize) return ReadFile(position, out);
        if (position < windowStart_ || position + out.size() > windowStart_ + windowLength_) {
            windowLength_ = 0;
            const std::size_t length = static_cast<std::size_t>(std::min<uint64_t>(kWindowSize, size_ - position));
            if (!ReadFile(position, std::span(window_).first(length))) return false;
            windowStart_ = position;
            windowLength_ = length;
        }
        std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(position - windowStart_), out.size(), out.begin());
        return true;
    }

    bool ReadFile(uint64_t position, std::span<uint8_t> out) {
        while (!out.empty()) {
            const ssize_t count = ::pread(file_.get(), out.data(), out.size(), static_cast<off_t>(position));
            if (count < 0 && errno == EINTR) continue;
            // The file shrank under us, or the disk failed: either way the bytes are not there.
            if (count <= 0) return false;
            out = out.subspan(static_cast<std::size_t>(count));
            position += static_cast<uint64_t>(count);
        }
        return true;
    }

    FileDescriptor file_;
    uint64_t size_ = 0;
    int status_ = tv::stOk;
    std::array<uint8_t, kWindowSize> window_{};
    uint64_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

} // namespace

std::unique_ptr<THelpStream> OpenHelpStream(const std::string& path) { return std::make_unique<TFileHelpStream>(path); }

} // namespace kestrel
