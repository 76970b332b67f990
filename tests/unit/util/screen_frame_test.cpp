// Screen frames on their way from the headless machine to the debugger:
// the reader keeps the newest whole frame whatever the pipe does to the
// stream (cuts, garbage, a backlog of frames).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/screen/screen_frame.hpp"

namespace kestrel {
namespace {

// A frame whose cells spell `text` from the top left in light grey.
ScreenFrame FrameWith(std::string_view text, uint8_t row = 0, uint8_t column = 0) {
    ScreenFrame frame;
    for (std::size_t i = 0; i < frame.cells.size(); i += 2) {
        frame.cells[i] = ' ';
        frame.cells[i + 1] = 0x07;
    }
    for (std::size_t i = 0; i < text.size(); ++i) frame.cells[i * 2] = static_cast<uint8_t>(text[i]);
    frame.cursorRow = row;
    frame.cursorColumn = column;
    return frame;
}

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(ScreenFrameTest, EncodesTheHeaderAndEveryCell) {
    ScreenFrame frame = FrameWith("A", 24, 79);
    frame.cursorVisible = false;
    frame.graphics = true;
    const std::string bytes = EncodeScreenFrame(frame);
    ASSERT_EQ(bytes.size(), kScreenFrameSize);
    EXPECT_EQ(bytes.substr(0, 6), std::string("SF\x01\x18\x4F\x06", 6)); // blink and graphics, no cursor
    EXPECT_EQ(bytes.substr(6, 4), std::string("A\x07 \x07", 4));
}

TEST(ScreenFrameTest, EveryFlagAndFieldComesBack) {
    struct Case {
        bool cursorVisible, blink, graphics;
        uint8_t row, column;
    };
    const Case cases[] = {
        {true, true, false, 0, 0},  {false, true, false, 3, 7},     {true, false, false, 24, 79},
        {true, true, true, 12, 40}, {false, false, true, 255, 255}, {false, false, false, 25, 0},
    };
    for (const Case& c : cases) {
        ScreenFrame frame = FrameWith("flags", c.row, c.column);
        frame.cursorVisible = c.cursorVisible;
        frame.blink = c.blink;
        frame.graphics = c.graphics;
        ScreenFrameReader reader;
        reader.Feed(Bytes(EncodeScreenFrame(frame)));
        EXPECT_EQ(reader.TakeLatest(), frame) << int{c.row} << "," << int{c.column};
    }
}

// Streams as the pipe may deliver them, each with the frame the reader
// must end up with (none: nothing whole came).
TEST(ScreenFrameReaderTest, KeepsTheNewestWholeFrame) {
    const std::string first = EncodeScreenFrame(FrameWith("first", 1, 2));
    const std::string second = EncodeScreenFrame(FrameWith("second", 3, 4));
    std::string wrongVersion = second;
    wrongVersion[2] = 2;
    std::string unknownFlag = second;
    unknownFlag[5] = static_cast<char>(0x80);
    struct Case {
        const char* name;
        std::string stream;
        std::optional<ScreenFrame> expected;
    };
    const std::vector<Case> cases = {
        {"one frame", first, FrameWith("first", 1, 2)},
        {"two frames", first + second, FrameWith("second", 3, 4)},
        {"garbage around", "noise S" + first + "SSFF" + second + "xx", FrameWith("second", 3, 4)},
        // The cut frame swallows the start of the next: the one after is whole again.
        {"a frame cut short, then whole ones", first.substr(0, 1000) + second + first, FrameWith("first", 1, 2)},
        {"a whole frame, then a cut one", first + second.substr(0, 4005), FrameWith("first", 1, 2)},
        {"only a header", first.substr(0, 6), std::nullopt},
        {"nothing", "", std::nullopt},
        {"another version", first + wrongVersion, FrameWith("first", 1, 2)},
        {"an unknown flag", unknownFlag, std::nullopt},
    };
    for (const Case& c : cases) {
        ScreenFrameReader reader;
        reader.Feed(Bytes(c.stream));
        EXPECT_EQ(reader.TakeLatest(), c.expected) << c.name;
        EXPECT_LT(reader.HeldBytes(), kScreenFrameSize) << c.name;
    }
}

TEST(ScreenFrameReaderTest, AFrameCutAnywhereIsReadWhenItsRestComes) {
    const std::string stream = "junk" + EncodeScreenFrame(FrameWith("cut", 5, 6));
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ScreenFrameReader reader;
        reader.Feed(Bytes(std::string_view(stream).substr(0, cut)));
        const auto early = reader.TakeLatest();
        reader.Feed(Bytes(std::string_view(stream).substr(cut)));
        const auto late = reader.TakeLatest();
        EXPECT_EQ(early.has_value() ? early : late, FrameWith("cut", 5, 6)) << "cut at " << cut;
        EXPECT_FALSE(early && late) << "the same frame twice, cut at " << cut;
    }
}

TEST(ScreenFrameReaderTest, ABacklogOfFramesIsReadInPiecesWithBoundedMemory) {
    ScreenFrameReader reader;
    for (int i = 0; i < 300; ++i) {
        const std::string frame = EncodeScreenFrame(FrameWith("frame", static_cast<uint8_t>(i % 25)));
        // Pieces of odd sizes, so that frames are cut at every kind of place.
        for (std::size_t at = 0; at < frame.size(); at += 997) {
            reader.Feed(Bytes(std::string_view(frame).substr(at, 997)));
            ASSERT_LT(reader.HeldBytes(), kScreenFrameSize);
        }
    }
    EXPECT_EQ(reader.TakeLatest(), FrameWith("frame", 299 % 25));
    EXPECT_FALSE(reader.TakeLatest()) << "taken once";
}

} // namespace
} // namespace kestrel
