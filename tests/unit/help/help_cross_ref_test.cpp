/*
 * Checks how THelpTopicText turns each cross reference, given as a 1-based character offset and
 * length into the topic's text, into a line, column and length in the laid-out lines. Places are
 * worked out again for each layout width. A reference is cut where its line ends. References whose
 * offset lies outside the text are dropped when the topic is made. An index outside the references
 * gives length 0 and context 0.
 */
#include "help/help_topic_text.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

const std::string kCr = "\r";

// Holds only line, column and length, leaving out the context, so expected places can be written
// as three numbers.
struct Place {
    int line;
    int column;
    int length;
    bool operator==(const Place&) const = default;
};

// Lets a failed EXPECT_EQ print the three numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "line " << place.line << " column " << place.column << " length " << place.length;
}

Place PlaceOf(const HelpCrossRefPlace& place) { return {place.line, place.column, place.length}; }

TEST(HelpCrossRefTest, AReferenceIsPlacedOnTheLineThatHoldsItsFirstCharacter) {
    const std::vector<HelpParagraph> paragraphs = {
        {false, "Title" + kCr + kCr}, // offsets 1-7: "Title", ""
        {true, "alpha beta gamma"},   // offsets 8-23: "alpha beta ", "gamma" at width 10
        {false, ""},                  // no lines
        {true, "See MOV and ADD."},   // offsets 24-39: "See MOV ", "and ADD."
    };
    const struct {
        const char* name;
        int16_t offset;
        uint8_t length;
        Place place;
    } cases[] = {
        {"the first character of the topic", 1, 5, {1, 0, 5}},
        {"inside the first line", 3, 2, {1, 2, 2}},
        {"on the closing CR of a line", 6, 1, {1, 5, 0}},
        {"the empty line", 7, 1, {2, 0, 0}},
        {"the start of a paragraph", 8, 5, {3, 0, 5}},
        {"the start of the second line of a paragraph", 19, 5, {4, 0, 5}},
        {"the end of a paragraph", 23, 1, {4, 4, 1}},
        {"after an empty paragraph", 28, 3, {5, 4, 3}},
        {"the last character of the topic", 39, 1, {6, 7, 1}},
        {"one running past the end of its line is cut there", 14, 10, {3, 6, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THelpTopicText topic(paragraphs, {{77, c.offset, c.length}});
        topic.SetLayoutWidth(10);
        ASSERT_EQ(topic.CrossRefCount(), 1);
        EXPECT_EQ(PlaceOf(topic.CrossRefAt(1)), c.place);
        EXPECT_EQ(topic.CrossRefAt(1).context, 77);
    }
}

TEST(HelpCrossRefTest, PlacesFollowTheWidth) {
    THelpTopicText topic({{true, "alpha beta gamma"}}, {{1, 12, 5}});
    topic.SetLayoutWidth(10);
    EXPECT_EQ(PlaceOf(topic.CrossRefAt(1)), (Place{2, 0, 5}));
    topic.SetLayoutWidth(80);
    EXPECT_EQ(PlaceOf(topic.CrossRefAt(1)), (Place{1, 11, 5}));
}

// A reference outside the topic's text could never be drawn inside a line,
// so it is dropped when the topic is made.
TEST(HelpCrossRefTest, ReferencesOutsideTheTextAreDropped) {
    // The text holds four characters, "ab" and "cd", so only offsets 1 to 4 are kept. Of the five
    // references, only context 3 at offset 4 (the "d") survives.
    THelpTopicText topic({{false, "ab"}, {true, "cd"}}, {{1, 0, 1}, {2, -5, 1}, {3, 4, 1}, {4, 5, 1}, {5, 32767, 1}});
    ASSERT_EQ(topic.CrossRefCount(), 1);
    EXPECT_EQ(topic.CrossRefAt(1).context, 3);
    EXPECT_EQ(PlaceOf(topic.CrossRefAt(1)), (Place{2, 1, 1}));

    THelpTopicText empty({{false, ""}}, {{1, 1, 1}});
    EXPECT_EQ(empty.CrossRefCount(), 0);
}

TEST(HelpCrossRefTest, AReferencePastTheCutOfALongLineStaysInsideIt) {
    // Both places stop at column 255: a reference starting past it gets column 255 and length 0.
    // One starting at column 249 keeps 255 - 249 = 6 of its 20.
    THelpTopicText topic({{false, std::string(300, 'x')}}, {{1, 256, 9}, {2, 250, 20}});
    EXPECT_EQ(PlaceOf(topic.CrossRefAt(1)), (Place{1, 255, 0}));
    EXPECT_EQ(PlaceOf(topic.CrossRefAt(2)), (Place{1, 249, 6}));
}

TEST(HelpCrossRefTest, AnIndexOutsideTheReferencesGivesAnEmptyPlace) {
    THelpTopicText topic({{false, "ab"}}, {{1, 1, 2}});
    // There is one reference, so only index 1 is valid. Zero, negative and too-large indexes are
    // all tried.
    for (int i : {0, -1, 2, 100}) {
        SCOPED_TRACE(i);
        const HelpCrossRefPlace place = topic.CrossRefAt(i);
        EXPECT_EQ(place.length, 0);
        EXPECT_EQ(place.context, 0);
    }
}

} // namespace
} // namespace kestrel
