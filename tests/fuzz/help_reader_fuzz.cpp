// Help files from anywhere: the reader must lay out whatever topic it finds
// and place every cross reference inside a line, at any width.

#include <cstdlib>

#include "fuzz_target.hpp"
#include "help/help_file_reader.hpp"
#include "help/help_format.hpp"
#include "help_compiler/help_file_writer.hpp"

namespace {

using kestrel::HelpCrossRefPlace;
using kestrel::THelpTopicText;

using fuzz::Require;

// Lays the topic out at one width and checks it against the limits that every layout must keep,
// whatever the bytes were.
void LayOut(THelpTopicText& topic, int width) {
    topic.SetLayoutWidth(width);
    const int count = topic.LineCount();
    // The loop goes one past the last line, so LineText is also asked for a line that does not
    // exist, and that text must still stay within the limit.
    for (int n = 1; n <= count + 1; ++n) {
        Require(topic.LineText(n).size() <= static_cast<std::size_t>(kestrel::kHelpMaxLineLength));
    }
    for (int i = 1; i <= topic.CrossRefCount(); ++i) {
        const HelpCrossRefPlace place = topic.CrossRefAt(i);
        Require(place.line >= 1 && place.line <= count);
        Require(place.column >= 0 && place.length >= 0);
        // A reference may end exactly at its line's end: column 3 with length 2 on a line of 5
        // characters passes.
        Require(static_cast<std::size_t>(place.column + place.length) <= topic.LineText(place.line).size());
    }
}

void FuzzHelpReader(std::span<const uint8_t> data) {
    kestrel::RegisterHelpRecords();
    kestrel::THelpFileReader reader(kestrel::MemoryHelpStream({data.begin(), data.end()}));
    std::vector<uint16_t> contexts = {0};
    // The first two bytes, low byte first, name one more context to try: bytes 0x34 0x12 ask for
    // context 0x1234.
    if (data.size() >= 2) contexts.push_back(static_cast<uint16_t>(data[0] | data[1] << 8));
    const kestrel::THelpContextIndex& index = reader.Index();
    // Up to the first four contexts of the file's own index are tried too, so that topics the file
    // really holds get laid out.
    for (std::size_t i = 0; i < index.Contexts.size() && i < 4; ++i) contexts.push_back(index.Contexts[i]);
    for (uint16_t context : contexts) {
        std::unique_ptr<THelpTopicText> topic = reader.TopicForContext(context);
        // The same topic is laid out again at each width in turn, from the narrowest possible to
        // wider than a screen.
        for (int width : {1, 2, 46, 80, 300}) LayOut(*topic, width);
    }
}

// Seeds are written by the help compiler's writer, so mutations start from well-formed files.
std::string Seed(const std::vector<kestrel::HelpTopicRecord>& topics) {
    const std::vector<uint8_t> bytes = kestrel::WriteHelpFile(topics);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Seeds() {
    return {
        Seed({{{0, 1},
               {{false, "Contents\r\r"}, {true, "Open the {editor} or read about MOV and ADD here."}},
               {{2, 30, 6}, {3, 52, 3}, {4, 60, 3}}},
              {{2}, {{true, "The editor."}, {false, "Keys\rF2 Save\rF3 Open\r"}}, {{0, 5, 6}}},
              {{3, 4}, {{false, "ADD r/m8, r8\r"}, {true, std::string(300, 'x') + " end"}}, {{0, 14, 200}}}}),
        Seed({{{7}, {{true, ""}, {false, "\r"}, {true, "a b"}}, {{7, 1, 1}}}}),
    };
}

fuzz::Registration g_registration{"help_reader", FuzzHelpReader, Seeds()};

} // namespace
