// The memo's data record: a 16-bit length, then the text, BufCapacity + 2 bytes.

#include <array>

#include "editor/text_memo.hpp"
#include "tv/keys.hpp"
#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {
namespace {

TEST_F(EditorTest, MemoDataIsLengthThenText) {
    // DataSize is the capacity of 8 plus the two length bytes, which gives 10.
    TTextMemo memo(SmallView(), nullptr, nullptr, nullptr, 8);
    EXPECT_EQ(memo.DataSize(), 10u);
    // The length comes low byte first, so {3, 0} reads as 3 and only abc is taken; the bytes not
    // listed are zero.
    const std::array<std::byte, 10> in{std::byte{3}, std::byte{0}, std::byte{'a'}, std::byte{'b'}, std::byte{'c'}};
    memo.SetData(in);
    EXPECT_EQ(memo.Text(), "abc");
    memo.SetCaret(1, 0);
    memo.InsertText("X", false);
    std::array<std::byte, 10> out{};
    // The 0xEE filler shows that GetData writes all 10 bytes: length 4 after X goes in at offset
    // 1, then aXbc, then zeros to the end.
    out.fill(std::byte{0xEE});
    memo.GetData(out);
    const std::array<std::byte, 10> expected{std::byte{4},   std::byte{0},   std::byte{'a'}, std::byte{'X'},
                                             std::byte{'b'}, std::byte{'c'}, std::byte{0},   std::byte{0},
                                             std::byte{0},   std::byte{0}};
    EXPECT_EQ(out, expected);
}

TEST_F(EditorTest, MemoLeavesTabToTheDialog) {
    TTextMemo memo(SmallView(), nullptr, nullptr, nullptr, 8);
    tv::TEvent tab = tv::TEvent::Key(tv::kbTab);
    // Tab stays a key event so the dialog can use it, and TextLen of 0 shows nothing was inserted.
    memo.HandleEvent(tab);
    EXPECT_EQ(tab.what, tv::evKeyDown);
    EXPECT_EQ(memo.TextLen, 0);
}

} // namespace
} // namespace kestrel::test
