#pragma once
// One topic of a help file: its paragraphs and cross references, laid out
// into lines at a width. The places of the lines laid out so far are kept
// until the width changes, so drawing a window row by row, and scrolling it a
// line at a time, lays each line out once rather than again from the top.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct HelpParagraph {
    bool wrap = false; // false: lines break only at CR
    std::string text;  // PC character set; CR (13) ends a line
};

struct HelpCrossRef {
    uint16_t context = 0;
    int16_t offset = 0; // 1-based, counted over all paragraphs' text
    uint8_t length = 0;
};

// Where a cross reference lies at the current width.
struct HelpCrossRefPlace {
    int column = 0; // 0-based
    int line = 1;   // 1-based
    int length = 0;
    uint16_t context = 0;
};

class THelpTopicText {
public:
    // A cross reference whose offset lies outside the text (below 1 or past
    // its last character) is dropped: it has no place in any line.
    THelpTopicText(std::vector<HelpParagraph> paragraphs, std::vector<HelpCrossRef> crossRefs);
    virtual ~THelpTopicText() = default;
    THelpTopicText(const THelpTopicText&) = default;
    THelpTopicText& operator=(const THelpTopicText&) = default;
    THelpTopicText(THelpTopicText&&) = default;
    THelpTopicText& operator=(THelpTopicText&&) = default;

    // The topic shown for a context that has none: an empty line, then
    // " Help topic does not exist.".
    static THelpTopicText DoesNotExist();

    // A width below 1 counts as 1.
    void SetLayoutWidth(int width);
    int LineCount();
    // Line n (from 1) at the current width, at most kHelpMaxLineLength
    // characters; empty beyond the last line.
    std::string LineText(int n);
    int CrossRefCount() const;
    // i from 1 to CrossRefCount(). The place lies inside its line's text: a
    // reference that runs on past the end of its line is cut there.
    HelpCrossRefPlace CrossRefAt(int i);

    const std::vector<HelpParagraph>& Paragraphs() const { return paragraphs_; }

private:
    // One line: where it begins in which paragraph, and the bytes it takes.
    struct LinePlace {
        std::size_t paragraph = 0;
        std::size_t offset = 0;
        std::size_t span = 0;
    };
    // The line that begins at paragraph and offset (past empty paragraphs),
    // moving both to where the line after it begins; nothing past the last.
    std::optional<LinePlace> TakeLine(std::size_t& paragraph, std::size_t& offset) const;
    // Lays lines out until line n (from 1) is known or the text ends; its
    // place, or none past the last line.
    const LinePlace* PlaceOfLine(int n);
    void Rewind();

    std::vector<HelpParagraph> paragraphs_;
    // Where each paragraph begins in the topic's text, all paragraphs in a row.
    std::vector<std::size_t> paragraphStarts_;
    std::vector<HelpCrossRef> crossRefs_;
    int width_ = 80;
    // The lines laid out so far at width_, and where the next one begins.
    std::vector<LinePlace> lines_;
    bool laidOut_ = false; // every line is in lines_
    std::size_t nextParagraph_ = 0;
    std::size_t nextOffset_ = 0;
};

} // namespace kestrel
