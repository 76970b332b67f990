#pragma once
// Builds one topic's paragraphs and cross references, counting each
// reference's offset over all the topic's text bytes as the format wants.

#include <cstdint>
#include <string_view>

#include "help_file_writer.hpp"

namespace kestrel {

inline constexpr char kHelpLineEnd = '\r';

class HelpTextBuilder {
public:
    void StartParagraph(bool wrap);
    // Tabs go to the next multiple of 8 columns in a paragraph that does not
    // wrap, and become one space in one that does.
    void Append(std::string_view text);
    // The bytes the reference's text takes; the format holds a length of at
    // most 255, so a longer one is the caller's to report.
    std::size_t AppendCrossRef(std::string_view text, uint16_t context);
    void EndLine() { Append(std::string_view(&kHelpLineEnd, 1)); }

    // Columns since the current paragraph's last line end.
    std::size_t LineWidth() const;
    std::size_t TopicSize() const { return textBefore_ + Paragraph().text.size(); }
    const HelpParagraph& Paragraph() const { return record_.paragraphs.back(); }

    HelpTopicRecord Take() { return std::move(record_); }

private:
    HelpParagraph& Current() { return record_.paragraphs.back(); }

    HelpTopicRecord record_;
    std::size_t textBefore_ = 0; // bytes of the paragraphs before the current one
};

} // namespace kestrel
