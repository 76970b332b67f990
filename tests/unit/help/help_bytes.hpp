#pragma once
// Help files written byte by byte, so that a test shows exactly what lies in
// the file, odd bytes included.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_file_reader.hpp"
#include "help/help_stream.hpp"
#include "help/help_topic_text.hpp"

namespace kestrel::help_test {

class HelpBytes {
public:
    HelpBytes& U8(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    HelpBytes& U16(uint16_t value) { return U8(value & 0xFF).U8(static_cast<uint8_t>(value >> 8)); }
    HelpBytes& I16(int16_t value) { return U16(static_cast<uint16_t>(value)); }
    HelpBytes& I32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        return U16(static_cast<uint16_t>(bits & 0xFFFF)).U16(static_cast<uint16_t>(bits >> 16));
    }
    HelpBytes& Text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // The file header: signature "FBHF", length - 8, index position.
    HelpBytes& Header(int32_t indexPosition) { return Text("FBHF").I32(0).I32(indexPosition); }

    // Sets the header's index position once the index's place is known.
    HelpBytes& SetIndexPosition(int32_t position) {
        for (int i = 0; i < 4; ++i) bytes_.at(8 + i) = static_cast<uint8_t>(static_cast<uint32_t>(position) >> (8 * i));
        return *this;
    }

    int32_t Position() const { return static_cast<int32_t>(bytes_.size()); }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The lines of a topic at a width, asked for in order.
inline std::vector<std::string> LinesOf(THelpTopicText& topic, int width) {
    topic.SetLayoutWidth(width);
    std::vector<std::string> lines;
    const int count = topic.LineCount();
    for (int n = 1; n <= count; ++n) lines.push_back(topic.LineText(n));
    return lines;
}

inline std::vector<std::string> LinesOf(THelpTopicText&& topic, int width) { return LinesOf(topic, width); }

inline const std::vector<std::string> kDoesNotExistLines = {"", " Help topic does not exist."};

inline THelpFileReader ReaderOf(const HelpBytes& file) {
    RegisterHelpRecords();
    return THelpFileReader(MemoryHelpStream(file.Bytes()));
}

} // namespace kestrel::help_test
