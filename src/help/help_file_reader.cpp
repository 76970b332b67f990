#include "help/help_file_reader.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "help/help_format.hpp"
#include "help/help_records.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel {
namespace {

constexpr uint64_t kSignatureOffset = 0;
constexpr uint64_t kIndexPositionOffset = 8;

uint32_t ReadU32At(THelpStream& stream, uint64_t position) {
    std::array<uint8_t, 4> bytes{};
    if (!stream.ReadAt(position, bytes)) return 0;
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::unique_ptr<THelpTopicText> DoesNotExist() {
    return std::make_unique<THelpTopicText>(THelpTopicText::DoesNotExist());
}

// Where the index sends a context; nothing when it is not among the valid
// entries. The search is the format's own: an index whose contexts are out
// of order only makes it miss, never read outside the entries.
std::optional<int32_t> PositionOf(const THelpContextIndex& index, uint16_t wanted) {
    const int valid = static_cast<int>(
        std::min({static_cast<std::size_t>(index.ValidCount), index.Contexts.size(), index.Positions.size()}));
    int low = 0;
    int high = valid - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (index.Contexts[mid] < wanted) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (index.Contexts[mid] == wanted) low = mid;
        }
    }
    if (low < valid && index.Contexts[low] == wanted) return index.Positions[low];
    return std::nullopt;
}

} // namespace

THelpFileReader::THelpFileReader(std::unique_ptr<THelpStream> stream) : stream_(std::move(stream)) {
    if (!stream_) return;
    // A stream of four bytes or fewer has no signature; it reads as zero.
    const uint32_t signature = stream_->Size() > 4 ? ReadU32At(*stream_, kSignatureOffset) : 0;
    if (signature != kHelpSignature) {
        indexCreatedEmpty_ = true;
        indexPosition_ = static_cast<int32_t>(kHelpHeaderSize);
        return;
    }
    indexPosition_ = static_cast<int32_t>(ReadU32At(*stream_, kIndexPositionOffset));
    std::optional<HelpRecord> record = ReadHelpRecord(*stream_, indexPosition_);
    // Anything but an index where the index should be leaves the index empty.
    if (record && std::holds_alternative<THelpContextIndex>(*record)) {
        index_ = std::move(std::get<THelpContextIndex>(*record));
    }
}

int THelpFileReader::Status() const { return stream_ ? stream_->Status() : tv::stInitError; }

std::unique_ptr<THelpTopicText> THelpFileReader::TopicForContext(uint16_t context) {
    const std::optional<int32_t> position = PositionOf(index_, context);
    if (!stream_ || !position || *position <= 0) return DoesNotExist();
    std::optional<HelpRecord> record = ReadHelpRecord(*stream_, *position);
    if (!record || !std::holds_alternative<std::unique_ptr<THelpTopicText>>(*record)) return DoesNotExist();
    return std::move(std::get<std::unique_ptr<THelpTopicText>>(*record));
}

} // namespace kestrel
