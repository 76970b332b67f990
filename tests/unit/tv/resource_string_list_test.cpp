/*
 * Checks the string-list types. TStrListMaker collects key/text pairs through Put, which reports
 * whether each pair was added, and Make builds a TStringList whose entries come out sorted by key.
 * Looking up an absent key gives an empty string, so only Contains tells an empty text apart from
 * a missing key. The codec turns a list into bytes and back, and must refuse payloads that break
 * the layout or the key order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tv/resources/string_list.hpp"
#include "tv/resources/string_list_codec.hpp"
#include "tv/resources/string_list_maker.hpp"

using namespace std::string_literals;

namespace {

using tv::StringListPut;
using tv::TStringList;
using tv::TStrListMaker;

TStringList MakeList(const std::vector<tv::TStringListEntry>& entries) {
    TStrListMaker maker;
    // Put's result is ignored, so the callers here pass only distinct keys with texts of at most
    // 255 bytes.
    for (const auto& e : entries) maker.Put(e.key, e.text);
    return maker.Make();
}

TEST(ResourceStringList, EmptyListAnswersEmptyStrings) {
    const TStringList list;
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Get(0), "");
    EXPECT_FALSE(list.Contains(0));
}

TEST(ResourceStringList, GetFindsEachKeyAndNothingElse) {
    // Keys are given out of order and include both ends of the 16-bit range, 0 and 65535; the
    // neighbours 1, 1001 and 65534 must miss.
    const auto list = MakeList({{1000, "File menu"}, {0, "zero"}, {65535, "last"}, {3700, "source"}});
    EXPECT_EQ(list.Get(0), "zero");
    EXPECT_EQ(list.Get(1000), "File menu");
    EXPECT_EQ(list.Get(3700), "source");
    EXPECT_EQ(list.Get(65535), "last");
    EXPECT_EQ(list.Get(1), "");
    EXPECT_EQ(list.Get(1001), "");
    EXPECT_EQ(list.Get(65534), "");
    EXPECT_TRUE(list.Contains(3700));
    EXPECT_FALSE(list.Contains(3701));
}

TEST(ResourceStringList, EntriesComeInKeyOrderWhateverThePutOrder) {
    const auto list = MakeList({{30, "c"}, {10, "a"}, {20, "b"}});
    const std::vector<tv::TStringListEntry> expected = {{10, "a"}, {20, "b"}, {30, "c"}};
    EXPECT_EQ(std::vector(list.Entries().begin(), list.Entries().end()), expected);
}

TEST(ResourceStringList, KeepsCodePageBytesAndEmptyTexts) {
    // The ""s suffix makes a std::string that keeps the embedded \x00, giving five bytes; a plain
    // literal would stop at the NUL.
    const std::string boxes = "\xB3\xC4\xDA\x00\xFF"s;
    const auto list = MakeList({{1, boxes}, {2, ""}});
    EXPECT_EQ(list.Get(1), boxes);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_EQ(list.Get(2), "");
}

// A refused Put leaves the maker unchanged: the second 7 does not replace "first", and the
// 256-byte text is not stored, so Count stays at 2.
TEST(ResourceStringListMaker, RefusesDuplicatesAndOverlongTexts) {
    TStrListMaker maker;
    EXPECT_EQ(maker.Put(7, "first"), StringListPut::Added);
    EXPECT_EQ(maker.Put(7, "second"), StringListPut::DuplicateKey);
    EXPECT_EQ(maker.Put(8, std::string(255, 'x')), StringListPut::Added);
    EXPECT_EQ(maker.Put(9, std::string(256, 'x')), StringListPut::TextTooLong);
    EXPECT_EQ(maker.Count(), 2u);

    const auto list = maker.Make();
    EXPECT_EQ(list.Get(7), "first");
    EXPECT_EQ(list.Get(8).size(), 255u);
    EXPECT_FALSE(list.Contains(9));
}

TEST(ResourceStringListCodec, RoundTripsLists) {
    // Covers an empty list, a single empty text at key 0, and entries given out of order with a
    // 255-byte text at the top key.
    const std::vector<TStringList> lists = {
        TStringList(),
        MakeList({{0, ""}}),
        MakeList({{1000, "Open"}, {65535, std::string(255, '\xDB')}, {3, "\x01\x02"}}),
    };
    for (const auto& list : lists) {
        const auto decoded = tv::DecodeStringList(tv::EncodeStringList(list));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, list);
    }
}

struct MalformedPayload {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const MalformedPayload& param, std::ostream* os) { *os << param.what; }

class ResourceStringListCodecMalformed : public testing::TestWithParam<MalformedPayload> {};

// The count in the first four bytes is little-endian, so 1,0,0,0 is one entry, and "huge count"
// claims far more entries than the three bytes that follow. The last two payloads show that the
// decoder needs strictly rising keys.
TEST_P(ResourceStringListCodecMalformed, IsRejected) {
    EXPECT_FALSE(tv::DecodeStringList(GetParam().bytes).has_value());
}

// Count (4 bytes), then per entry: key (2), length (1), text.
INSTANTIATE_TEST_SUITE_P(Payloads, ResourceStringListCodecMalformed,
                         testing::Values(MalformedPayload{"empty", {}}, MalformedPayload{"short count", {1, 0, 0}},
                                         MalformedPayload{"count without entries", {1, 0, 0, 0}},
                                         MalformedPayload{"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0}},
                                         MalformedPayload{"text past the end", {1, 0, 0, 0, 5, 0, 3, 'a', 'b'}},
                                         MalformedPayload{"trailing byte", {1, 0, 0, 0, 5, 0, 1, 'a', 'z'}},
                                         MalformedPayload{"keys descending", {2, 0, 0, 0, 5, 0, 1, 'a', 4, 0, 1, 'b'}},
                                         MalformedPayload{"key repeated", {2, 0, 0, 0, 5, 0, 1, 'a', 5, 0, 1, 'b'}}),
                         [](const auto& info) {
                             // gtest test names may hold only letters, digits and underscores, so
                             // the spaces in what become underscores.
                             std::string name = info.param.what;
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

} // namespace
