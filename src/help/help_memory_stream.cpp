// The help stream over a block of memory: tests and fuzzing read help files
// from bytes they built, with the same bounds as a file.

#include <algorithm>

#include "help/help_stream.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel {
namespace {

class TMemoryHelpStream final : public THelpStream {
public:
    explicit TMemoryHelpStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    int Status() const override { return status_; }
    uint64_t Size() const override { return bytes_.size(); }

    bool ReadAt(uint64_t position, std::span<uint8_t> out) override {
        if (position > bytes_.size() || out.size() > bytes_.size() - position) {
            if (status_ == tv::stOk) status_ = tv::stReadError;
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position), out.size(), out.begin());
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    int status_ = tv::stOk;
};

} // namespace

std::unique_ptr<THelpStream> MemoryHelpStream(std::vector<uint8_t> bytes) {
    return std::make_unique<TMemoryHelpStream>(std::move(bytes));
}

} // namespace kestrel
