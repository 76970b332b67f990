/*
 * Writes a help file in little-endian order. It starts with the signature and two zeroed 32-bit
 * fields, then writes the topics back to back, noting each record's offset under each of its
 * contexts. The index follows, sorted by context. The zeroed fields are then patched with the
 * index position and with the file length minus 8.
 */
#include "help_file_writer.hpp"

#include <algorithm>
#include <utility>

#include "help/help_format.hpp"

namespace kestrel {
namespace {

void PutU8(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

// Low byte first: 0x1234 is written as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

// Overwrites four bytes that were already written at offset at, in the same order PutU32 uses.
void PatchU32(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

// Record layout: a tag and paragraph count, then each paragraph as a 16-bit length, a wrap byte
// and its text. Next come the cross-reference count and, for each reference, its context, 16-bit
// offset and 8-bit length.
void PutTopic(std::vector<uint8_t>& out, const HelpTopicRecord& topic) {
    PutU16(out, kHelpTopicRecord);
    PutU16(out, static_cast<uint16_t>(topic.paragraphs.size()));
    for (const HelpParagraph& paragraph : topic.paragraphs) {
        PutU16(out, static_cast<uint16_t>(paragraph.text.size()));
        PutU8(out, paragraph.wrap ? 1 : 0);
        out.insert(out.end(), paragraph.text.begin(), paragraph.text.end());
    }
    PutU16(out, static_cast<uint16_t>(topic.crossRefs.size()));
    for (const HelpCrossRef& ref : topic.crossRefs) {
        PutU16(out, ref.context);
        PutU16(out, static_cast<uint16_t>(ref.offset));
        PutU8(out, ref.length);
    }
}

} // namespace

std::vector<uint8_t> WriteHelpFile(const std::vector<HelpTopicRecord>& topics) {
    std::vector<uint8_t> out;
    PutU32(out, kHelpSignature);
    PutU32(out, 0); // length - 8, patched at the end
    PutU32(out, 0); // index position, patched below

    std::vector<std::pair<uint16_t, uint32_t>> entries;
    for (const HelpTopicRecord& topic : topics) {
        // The offset of the record from the start of the file. Every context of the topic points
        // there.
        const auto position = static_cast<uint32_t>(out.size());
        PutTopic(out, topic);
        for (uint16_t context : topic.contexts) entries.emplace_back(context, position);
    }
    // Pairs sort by context first, which gives the index its context order.
    std::sort(entries.begin(), entries.end());

    // The index begins at the current end of the data, and that offset goes into the third header
    // field.
    PatchU32(out, 8, static_cast<uint32_t>(out.size()));
    PutU16(out, kHelpIndexRecord);
    PutU16(out, static_cast<uint16_t>(entries.size()));
    // The entry count is written twice, then all contexts, then all offsets, in the same sorted
    // order.
    PutU16(out, static_cast<uint16_t>(entries.size()));
    for (const auto& entry : entries) PutU16(out, entry.first);
    for (const auto& entry : entries) PutU32(out, entry.second);
    // Example: one topic with no paragraphs or references is a 6-byte record at offset 12. The
    // index at offset 18 with one entry is 12 bytes, so the file is 30 bytes and this field holds
    // 22.
    PatchU32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

} // namespace kestrel
