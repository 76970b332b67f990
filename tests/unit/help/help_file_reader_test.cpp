/*
 * Builds help files byte by byte, or with WriteHelpFile, reads them with THelpFileReader over
 * memory or disk streams, and checks which topic each context yields. Construction reads the
 * header and the index. TopicForContext then looks the context up among the index's valid entries
 * and loads the topic record at the stored position. If the index, the position or the record does
 * not fit the format, it gives the "does not exist" topic instead. Status tells stream errors
 * apart from format errors: a file that only fails to fit the format leaves it stOk.
 */
#include "help/help_file_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help/help_format.hpp"
#include "help_bytes.hpp"
#include "help_compiler/help_file_writer.hpp"
#include "tv/resources/stream_status.hpp"

namespace kestrel::help_test {
namespace {

// A topic of one unwrapped paragraph and no cross references.
void PutTopic(HelpBytes& file, std::string_view text) {
    // Topic record layout: type, paragraph count, then for each paragraph a 16-bit length, a wrap
    // byte and the text, then a cross-reference count. Here the paragraph count is 1 and the
    // reference count is 0.
    file.U16(kHelpTopicRecord).I16(1).U16(static_cast<uint16_t>(text.size())).U8(0).Text(text).I16(0);
}

// Three topics for contexts 10, 20 and 30, and a fourth index entry (50)
// past the valid count that must never be consulted.
HelpBytes ThreeTopicFile() {
    HelpBytes file;
    // Header(0) only holds the index position's place; SetIndexPosition fills it at the end, once
    // the index's offset is known.
    file.Header(0);
    const int32_t ten = file.Position();
    PutTopic(file, "ten");
    const int32_t twenty = file.Position();
    PutTopic(file, "twenty");
    const int32_t thirty = file.Position();
    PutTopic(file, "thirty");
    const int32_t index = file.Position();
    // Index record: type, valid count 3, stored count 4. It is followed by the stored number of
    // contexts in ascending order, then as many 32-bit positions.
    file.U16(kHelpIndexRecord).U16(3).U16(4);
    file.U16(10).U16(20).U16(30).U16(50);
    // The fourth position repeats the first, so a lookup that wrongly used entry 50 would show
    // "ten" rather than the missing topic.
    file.I32(ten).I32(twenty).I32(thirty).I32(ten);
    return file.SetIndexPosition(index);
}

// A header and an index whose only entry, context 1, leads to position.
HelpBytes OneEntryFile(int32_t position) {
    HelpBytes file;
    // The header takes 12 bytes: signature and two 32-bit fields. So Header(12) points just past
    // it, where the index follows: type, valid 1, stored 1, context 1, then position.
    file.Header(12).U16(kHelpIndexRecord).U16(1).U16(1).U16(1).I32(position);
    return file;
}

// Lays the found topic out at width 80 and returns its lines.
std::vector<std::string> TopicLines(THelpFileReader& reader, uint16_t context) {
    return LinesOf(*reader.TopicForContext(context), 80);
}

TEST(HelpFileReaderTest, ContextsAreFoundAmongTheValidEntriesOnly) {
    THelpFileReader reader = ReaderOf(ThreeTopicFile());
    EXPECT_EQ(reader.Status(), tv::stOk);
    EXPECT_EQ(reader.Index().ValidCount, 3);
    EXPECT_EQ(reader.Index().StoredCount, 4);

    const struct {
        uint16_t context;
        std::vector<std::string> lines;
    } cases[] = {
        {10, {"ten"}},
        {20, {"twenty"}},
        {30, {"thirty"}},
        {25, kDoesNotExistLines},
        {40, kDoesNotExistLines},
        {5, kDoesNotExistLines},
        {50, kDoesNotExistLines},
        {0, kDoesNotExistLines},
        {65535, kDoesNotExistLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        EXPECT_EQ(TopicLines(reader, c.context), c.lines);
    }
}

TEST(HelpFileReaderTest, APositionOfZeroOrBelowIsNoTopic) {
    // The index still counts one valid entry, but a position of zero or less is never loaded as a
    // topic.
    for (int32_t position : {0, -1, -20000, INT32_MIN}) {
        SCOPED_TRACE(position);
        THelpFileReader reader = ReaderOf(OneEntryFile(position));
        EXPECT_EQ(reader.Index().ValidCount, 1);
        EXPECT_EQ(TopicLines(reader, 1), kDoesNotExistLines);
    }
}

TEST(HelpFileReaderTest, ATopicLoadsItsParagraphsAndCrossReferences) {
    HelpBytes file;
    file.Header(0);
    const int32_t topic = file.Position();
    file.U16(kHelpTopicRecord).I16(2);
    file.U16(6).U8(0).Text("Title\r");
    file.U16(9).U8(1).Text("See a b c");
    file.I16(1).U16(99).I16(11).U8(1);
    const int32_t index = file.Position();
    file.U16(kHelpIndexRecord).U16(1).U16(1).U16(4).I32(topic);
    std::unique_ptr<THelpTopicText> text = ReaderOf(file.SetIndexPosition(index)).TopicForContext(4);
    ASSERT_EQ(text->Paragraphs().size(), 2u);
    EXPECT_FALSE(text->Paragraphs()[0].wrap);
    EXPECT_TRUE(text->Paragraphs()[1].wrap);
    EXPECT_EQ(LinesOf(*text, 80), (std::vector<std::string>{"Title", "See a b c"}));
    ASSERT_EQ(text->CrossRefCount(), 1);
    const HelpCrossRefPlace place = text->CrossRefAt(1);
    EXPECT_EQ(place.line, 2);
    EXPECT_EQ(place.column, 4);
    EXPECT_EQ(place.length, 1);
    EXPECT_EQ(place.context, 99);
}

TEST(HelpFileReaderTest, AFileFromTheWriterReadsBack) {
    RegisterHelpRecords();
    const std::vector<HelpTopicRecord> topics = {
        {{0, 3}, {{false, "Contents\r"}, {true, "Pick a topic."}}, {{200, 10, 4}}},
        {{200}, {{true, "The editor."}}, {}},
    };
    THelpFileReader reader(MemoryHelpStream(WriteHelpFile(topics)));
    EXPECT_EQ(reader.Status(), tv::stOk);
    EXPECT_EQ(TopicLines(reader, 0), (std::vector<std::string>{"Contents", "Pick a topic."}));
    EXPECT_EQ(TopicLines(reader, 3), (std::vector<std::string>{"Contents", "Pick a topic."}));
    EXPECT_EQ(TopicLines(reader, 200), std::vector<std::string>{"The editor."});
    // No topic lists context 1, so it falls between the written entries.
    EXPECT_EQ(TopicLines(reader, 1), kDoesNotExistLines);
    EXPECT_EQ(reader.TopicForContext(0)->CrossRefAt(1).context, 200);
}

TEST(HelpFileReaderTest, AFileOnDiskReadsThroughTheFileStream) {
    RegisterHelpRecords();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "help_file_reader_test.hlp";
    const std::vector<uint8_t> bytes = ThreeTopicFile().Bytes();
    // Writes the same bytes ThreeTopicFile builds to a temporary file, so the disk stream reads
    // what the memory tests read.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    THelpFileReader reader(OpenHelpStream(path.string()));
    EXPECT_EQ(reader.Status(), tv::stOk);
    EXPECT_EQ(TopicLines(reader, 30), std::vector<std::string>{"thirty"});
    std::filesystem::remove(path);
}

// Files that are not help files, or whose header or index is broken: no
// context has a topic, and nothing is read outside the file.
TEST(HelpFileReaderTest, WithoutAUsableIndexEveryContextShowsDoesNotExist) {
    const auto threeTopics = ThreeTopicFile().Bytes();
    std::vector<uint8_t> otherSignature = threeTopics;
    otherSignature[0] = 'X';
    // Right after the 12-byte header, where a tidy file puts its index.
    const int32_t indexAt = 12;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int status;
    } cases[] = {
        {"empty", {}, tv::stOk},
        {"one byte", {'F'}, tv::stOk},
        {"four bytes of signature", {'F', 'B', 'H', 'F'}, tv::stOk},
        {"another signature", otherSignature, tv::stOk},
        {"header cut short", {'F', 'B', 'H', 'F', 0, 0, 0, 0, 12}, tv::stReadError},
        {"index position past the end", HelpBytes().Header(5000).Bytes(), tv::stReadError},
        {"index position negative", HelpBytes().Header(-12).U16(kHelpIndexRecord).U16(0).U16(0).Bytes(), tv::stOk},
        {"a topic where the index should be", HelpBytes().Header(indexAt).U16(kHelpTopicRecord).I16(0).I16(0).Bytes(),
         tv::stOk},
        {"an unknown record where the index should be", HelpBytes().Header(indexAt).U16(12345).U16(1).U16(1).Bytes(),
         tv::stOk},
        {"stored count below the valid count",
         HelpBytes().Header(indexAt).U16(kHelpIndexRecord).U16(2).U16(1).U16(1).I32(30).Bytes(), tv::stOk},
        {"stored count past the end of the file",
         HelpBytes().Header(indexAt).U16(kHelpIndexRecord).U16(1).U16(60000).U16(1).I32(30).Bytes(), tv::stOk},
        {"positions cut short", HelpBytes().Header(indexAt).U16(kHelpIndexRecord).U16(1).U16(1).U16(1).U16(0).Bytes(),
         tv::stOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row registers the record loaders again before its reader is made, as ReaderOf does.
        RegisterHelpRecords();
        THelpFileReader reader(MemoryHelpStream(c.bytes));
        EXPECT_EQ(reader.Status(), c.status);
        EXPECT_EQ(reader.Index().ValidCount, 0);
        // Besides the stored contexts, 0 and 1 are tried, so that no fallback entry answers.
        for (uint16_t context : {0, 1, 10, 20, 30}) EXPECT_EQ(TopicLines(reader, context), kDoesNotExistLines);
    }
}

// A path that does not exist and a path that is a directory both fail to open. The reader then
// reports stInitError and has no valid entries.
TEST(HelpFileReaderTest, AFileThatDoesNotOpenHasAnEmptyIndexAndSaysSo) {
    RegisterHelpRecords();
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", "/nonexistent/KESTREL.HLP"},
        {"a directory", std::filesystem::temp_directory_path().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THelpFileReader reader(OpenHelpStream(c.path));
        EXPECT_EQ(reader.Status(), tv::stInitError);
        EXPECT_EQ(reader.Index().ValidCount, 0);
        EXPECT_EQ(TopicLines(reader, 0), kDoesNotExistLines);
    }
    // A null stream is handled the same way as one that failed to open.
    THelpFileReader none(nullptr);
    EXPECT_EQ(none.Status(), tv::stInitError);
    EXPECT_EQ(TopicLines(none, 0), kDoesNotExistLines);
}

// Broken topic records behind a good index: the context shows the "does not
// exist" topic.
TEST(HelpFileReaderTest, ATopicRecordThatDoesNotFitTheFormatDoesNotExist) {
    // The 12-byte header plus a 12-byte index (four 16-bit fields and one 32-bit position) ends at
    // 24. So the one entry's position 24 is exactly where writeTopic starts the topic.
    auto topicAt = [](auto&& writeTopic) {
        HelpBytes file;
        file.Header(12).U16(kHelpIndexRecord).U16(1).U16(1).U16(1).I32(24);
        writeTopic(file);
        return file;
    };
    const struct {
        const char* name;
        HelpBytes file;
    } cases[] = {
        {"paragraph count far beyond the bytes left",
         topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(30000).U16(1).U8(0).Text("x").I16(0); })},
        {"negative paragraph count", topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(-1).I16(0); })},
        {"paragraph length past the end",
         topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(1).U16(500).U8(0).Text("short"); })},
        {"paragraph header cut short", topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(1).U16(0); })},
        {"cross-reference count missing",
         topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(1).U16(1).U8(0).Text("x"); })},
        {"negative cross-reference count",
         topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(1).U16(1).U8(0).Text("x").I16(-3); })},
        {"cross-reference count past the end",
         topicAt([](HelpBytes& f) { f.U16(kHelpTopicRecord).I16(1).U16(1).U8(0).Text("x").I16(200).U16(1); })},
        {"unknown record type", topicAt([](HelpBytes& f) { f.U16(4242).I16(1).U16(1).U8(0).Text("x").I16(0); })},
        {"an index where the topic should be", topicAt([](HelpBytes& f) { f.U16(kHelpIndexRecord).U16(0).U16(0); })},
        {"record type cut short", topicAt([](HelpBytes& f) { f.U8(0x21); })},
        {"position past the end", topicAt([](HelpBytes&) {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THelpFileReader reader = ReaderOf(c.file);
        ASSERT_EQ(reader.Index().ValidCount, 1);
        std::unique_ptr<THelpTopicText> topic = reader.TopicForContext(1);
        EXPECT_EQ(LinesOf(*topic, 80), kDoesNotExistLines);
        EXPECT_EQ(topic->CrossRefCount(), 0);
    }
}

} // namespace
} // namespace kestrel::help_test
