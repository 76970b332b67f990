#include "help/help_topic_text.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "help/help_line_layout.hpp"

namespace kestrel {

THelpTopicText::THelpTopicText(std::vector<HelpParagraph> paragraphs, std::vector<HelpCrossRef> crossRefs)
    : paragraphs_(std::move(paragraphs)), crossRefs_(std::move(crossRefs)) {
    // Paragraphs of 10 and 5 bytes get starts 0 and 10, and the text length is 15.
    std::size_t start = 0;
    paragraphStarts_.reserve(paragraphs_.size());
    for (const HelpParagraph& paragraph : paragraphs_) {
        paragraphStarts_.push_back(start);
        start += paragraph.text.size();
    }
    // A reference that points before the text or past its end has no place
    // to be shown, so it is dropped here rather than guarded in every view.
    const std::size_t textLength = start;
    std::erase_if(crossRefs_, [textLength](const HelpCrossRef& ref) {
        // Offsets count from 1, so with a length of 15 only offsets 1 to 15 are kept.
        return ref.offset < 1 || static_cast<std::size_t>(ref.offset) > textLength;
    });
}

THelpTopicText THelpTopicText::DoesNotExist() {
    return THelpTopicText({HelpParagraph{false, "\r Help topic does not exist."}}, {});
}

void THelpTopicText::SetLayoutWidth(int width) {
    width_ = std::max(width, 1);
    Rewind();
}

void THelpTopicText::Rewind() {
    lines_.clear();
    laidOut_ = false;
    nextParagraph_ = 0;
    nextOffset_ = 0;
}

std::optional<THelpTopicText::LinePlace> THelpTopicText::TakeLine(std::size_t& paragraph, std::size_t& offset) const {
    // Skips empty paragraphs and the end of the current one, starting the next at offset 0.
    while (paragraph < paragraphs_.size() && offset >= paragraphs_[paragraph].text.size()) {
        ++paragraph;
        offset = 0;
    }
    if (paragraph >= paragraphs_.size()) return std::nullopt;
    const HelpParagraph& current = paragraphs_[paragraph];
    const LinePlace place{paragraph, offset, HelpLineSpan(current.text, offset, current.wrap, width_)};
    offset += place.span;
    return place;
}

const THelpTopicText::LinePlace* THelpTopicText::PlaceOfLine(int n) {
    // Once laidOut_ is set, asking past the end lays out nothing more; LineCount asks for INT_MAX
    // lines to lay out the whole topic.
    while (!laidOut_ && static_cast<int>(lines_.size()) < n) {
        if (auto place = TakeLine(nextParagraph_, nextOffset_))
            lines_.push_back(*place);
        else
            laidOut_ = true;
    }
    // A line below 1, or past the last line, has no place.
    if (n < 1 || n > static_cast<int>(lines_.size())) return nullptr;
    return &lines_[static_cast<std::size_t>(n - 1)];
}

int THelpTopicText::LineCount() {
    PlaceOfLine(std::numeric_limits<int>::max());
    return static_cast<int>(lines_.size());
}

std::string THelpTopicText::LineText(int n) {
    const LinePlace* place = PlaceOfLine(n);
    if (place == nullptr) return {};
    const std::string_view text = paragraphs_[place->paragraph].text;
    return std::string(HelpLineShown(text, place->offset, place->span));
}

int THelpTopicText::CrossRefCount() const { return static_cast<int>(crossRefs_.size()); }

HelpCrossRefPlace THelpTopicText::CrossRefAt(int i) {
    if (i < 1 || i > CrossRefCount()) return {};
    const HelpCrossRef& ref = crossRefs_[static_cast<std::size_t>(i - 1)];
    const auto target = static_cast<std::size_t>(ref.offset);

    int line = 0;
    const LinePlace* found = nullptr;
    while (const LinePlace* place = PlaceOfLine(line + 1)) {
        found = place;
        ++line;
        if (paragraphStarts_[place->paragraph] + place->offset + place->span >= target) break;
    }
    // Every kept reference lies inside the text, so a line is always found.
    if (!found) return {};

    const std::string_view text = paragraphs_[found->paragraph].text;
    const int shown = static_cast<int>(HelpLineShown(text, found->offset, found->span).size());
    const auto lineStart = static_cast<int>(paragraphStarts_[found->paragraph] + found->offset);
    HelpCrossRefPlace result;
    result.line = line;
    // Target 15 on a line starting at 10 gives column 4, capped at the end of the shown text.
    result.column = std::min(ref.offset - lineStart - 1, shown);
    // Shown 8, column 4 and length 6 give length 4, so the reference ends with its line's text.
    result.length = std::min<int>(ref.length, shown - result.column);
    result.context = ref.context;
    return result;
}

} // namespace kestrel
