#pragma once
// One topic of a help file: its paragraphs and cross references, laid out
// into lines at a width. Lines are asked for in order when a window is drawn
// row by row, so the position after the last line asked for is remembered and
// the next line continues from there.

#include <cstdint>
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
    THelpTopicText(std::vector<HelpParagraph> paragraphs, std::vector<HelpCrossRef> crossRefs);
    virtual ~THelpTopicText() = default;

    // The topic shown for a context that has none: an empty line, then
    // " Help topic does not exist.".
    static THelpTopicText DoesNotExist();

    void SetLayoutWidth(int width);
    int LineCount();
    // Line n (from 1) at the current width, at most kHelpMaxLineLength
    // characters; empty beyond the last line.
    std::string LineText(int n);
    int CrossRefCount() const;
    // i from 1 to CrossRefCount().
    HelpCrossRefPlace CrossRefAt(int i);

    const std::vector<HelpParagraph>& Paragraphs() const { return paragraphs_; }

private:
    std::vector<HelpParagraph> paragraphs_;
    std::vector<HelpCrossRef> crossRefs_;
    int width_ = 80;
    // The remembered position: the last line asked for and where the line
    // after it begins.
    int lastLine_ = 0;
    std::size_t nextParagraph_ = 0;
    std::size_t nextOffset_ = 0;
};

} // namespace kestrel
