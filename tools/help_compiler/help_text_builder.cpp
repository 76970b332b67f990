/*
 * Appends a topic's text paragraph by paragraph and records each cross reference by its offset
 * into all of the topic's text. textBefore_ sums the paragraphs already closed, so TopicSize needs
 * no rescan. StartParagraph must come before any Append, as every method works on the last
 * paragraph.
 */
#include "help_text_builder.hpp"

#include <algorithm>
#include <utility>

namespace kestrel {
namespace {

constexpr std::size_t kTabColumns = 8;

} // namespace

void HelpTextBuilder::StartParagraph(bool wrap) {
    // The paragraph being left behind adds its size to the running total.
    if (!record_.paragraphs.empty()) textBefore_ += Paragraph().text.size();
    record_.paragraphs.push_back({wrap, {}});
}

void HelpTextBuilder::Append(std::string_view text) {
    std::string& out = Current().text;
    for (char c : text) {
        if (c != '\t') {
            out += c;
        } else if (Current().wrap) {
            out += ' ';
        } else {
            // e.g. at width 3 a tab adds 5 spaces to reach column 8; at width 8 it adds a full 8.
            out.append(kTabColumns - LineWidth() % kTabColumns, ' ');
        }
    }
}

std::size_t HelpTextBuilder::AppendCrossRef(std::string_view text, uint16_t context) {
    // Offsets past 16 bits are caught by the topic's size limit; the
    // narrowing here only matters for a topic that is refused anyway.
    const std::size_t offset = TopicSize() + 1;
    const std::size_t before = Paragraph().text.size();
    Append(text);
    const std::size_t length = Paragraph().text.size() - before;
    record_.crossRefs.push_back(
        {context, static_cast<int16_t>(offset), static_cast<uint8_t>(std::min<std::size_t>(length, 255))});
    return length;
}

std::size_t HelpTextBuilder::LineWidth() const {
    const std::string& text = Paragraph().text;
    const auto lineEnd = text.rfind(kHelpLineEnd);
    // With no CR yet, the whole paragraph is one line.
    return lineEnd == std::string::npos ? text.size() : text.size() - lineEnd - 1;
}

} // namespace kestrel
