// The two record types of a help file, topic and index, and their
// registration. Every count is checked against the bytes left in the stream
// before anything is allocated for it; a negative count fails the record.

#include <utility>
#include <vector>

#include "help/help_format.hpp"
#include "help/help_records.hpp"

namespace kestrel {
namespace {

// The fewest bytes an item can take: a paragraph is its length and wrap
// flag, a cross reference its context, offset and length, an index entry
// its context and position.
constexpr std::size_t kParagraphMinimum = 3;
constexpr std::size_t kCrossRefSize = 5;
constexpr std::size_t kIndexEntrySize = 6;

bool ReadCount(HelpRecordReader& reader, std::size_t itemSize, std::size_t& count) {
    const int16_t value = reader.ReadI16();
    if (!reader.Ok() || value < 0) return false;
    count = static_cast<std::size_t>(value);
    return reader.Fits(count, itemSize);
}

std::optional<HelpRecord> LoadTopic(HelpRecordReader& reader) {
    std::size_t paragraphCount = 0;
    if (!ReadCount(reader, kParagraphMinimum, paragraphCount)) return std::nullopt;
    std::vector<HelpParagraph> paragraphs;
    paragraphs.reserve(paragraphCount);
    for (std::size_t i = 0; i < paragraphCount && reader.Ok(); ++i) {
        HelpParagraph paragraph;
        const uint16_t length = reader.ReadU16();
        paragraph.wrap = reader.ReadU8() != 0;
        paragraph.text = reader.ReadString(length);
        paragraphs.push_back(std::move(paragraph));
    }

    std::size_t refCount = 0;
    if (!ReadCount(reader, kCrossRefSize, refCount)) return std::nullopt;
    std::vector<HelpCrossRef> crossRefs(refCount);
    for (HelpCrossRef& ref : crossRefs) {
        ref.context = reader.ReadU16();
        ref.offset = reader.ReadI16();
        ref.length = reader.ReadU8();
    }
    if (!reader.Ok()) return std::nullopt;
    // Made in place: a temporary record moved into the result makes g++ 12
    // warn, under the sanitizers, of a vector it thinks uninitialised.
    return std::optional<HelpRecord>(std::in_place, std::in_place_type<std::unique_ptr<THelpTopicText>>,
                                     std::make_unique<THelpTopicText>(std::move(paragraphs), std::move(crossRefs)));
}

std::optional<HelpRecord> LoadIndex(HelpRecordReader& reader) {
    THelpContextIndex index;
    index.ValidCount = reader.ReadU16();
    index.StoredCount = reader.ReadU16();
    if (!reader.Ok() || index.StoredCount < index.ValidCount || !reader.Fits(index.StoredCount, kIndexEntrySize)) {
        return std::nullopt;
    }
    index.Contexts.resize(index.StoredCount);
    index.Positions.resize(index.StoredCount);
    for (uint16_t& context : index.Contexts) context = reader.ReadU16();
    for (int32_t& position : index.Positions) position = reader.ReadI32();
    if (!reader.Ok()) return std::nullopt;
    return HelpRecord{std::move(index)};
}

} // namespace

void RegisterHelpRecords() {
    RegisterHelpRecord(kHelpTopicRecord, LoadTopic);
    RegisterHelpRecord(kHelpIndexRecord, LoadIndex);
}

} // namespace kestrel
