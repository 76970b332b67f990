// The full-screen picture display on a pipe standing in for the terminal:
// what it sends on taking, drawing and leaving, and that a restore from a
// signal handler, which it arms, leaves nothing for it to undo twice.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "sys/file_descriptor.hpp"
#include "term/picture_display.hpp"
#include "term/terminal_restore.hpp"
#include "term/terminal_sequences.hpp"

namespace term {
namespace {

class PictureDisplayTest : public ::testing::Test {
protected:
    PictureDisplayTest() {
        std::array<int, 2> ends{};
        EXPECT_EQ(::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC), 0);
        reader_ = kestrel::FileDescriptor(ends[0]);
        writer_ = kestrel::FileDescriptor(ends[1]);
        palette_[1] = {255, 0, 0};
    }
    ~PictureDisplayTest() override { DisarmTerminalRestore(); }

    // What reached the terminal since the last look.
    std::string Sent() {
        std::string bytes;
        std::array<char, 4096> chunk{};
        for (ssize_t n; (n = ::read(reader_.get(), chunk.data(), chunk.size())) > 0;)
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        return bytes;
    }
    IndexedPicture Picture() const { return {4, 3, pixels_, &palette_}; }

    kestrel::FileDescriptor reader_;
    kestrel::FileDescriptor writer_;
    Palette palette_{};
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(12, 1);
};

TEST_F(PictureDisplayTest, TakesDrawsAndGivesTheTerminalBackOnce) {
    PictureDisplay display(writer_.get(), termios{}, ColorDepth::TrueColor);
    EXPECT_EQ(Sent(), std::string(kEnterPicture) + std::string(kClearScreen));

    display.Show(Picture(), {8, 3});
    const std::string frame = Sent();
    EXPECT_NE(frame.find("48;2;255;0;0m"), std::string::npos); // cells of one colour are blanks
    display.Show(Picture(), {8, 3});
    EXPECT_EQ(Sent(), "") << "nothing changed";

    display.Leave();
    EXPECT_EQ(Sent(), kLeaveFullScreen);
    display.Leave();
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(DisarmTerminalRestore()) << "the restore was disarmed";
    EXPECT_EQ(display.BytesWritten(),
              kEnterPicture.size() + kClearScreen.size() + frame.size() + kLeaveFullScreen.size());
}

TEST_F(PictureDisplayTest, ARestoreFromASignalHandlerIsNotUndoneTwice) {
    PictureDisplay display(writer_.get(), termios{}, ColorDepth::Color256);
    Sent();
    RestoreTerminalNow(); // what a fatal signal's handler does
    EXPECT_EQ(Sent(), kLeaveFullScreen);
    display.Leave();
    EXPECT_EQ(Sent(), "");
}

TEST_F(PictureDisplayTest, TooFewColoursDrawNothing) {
    PictureDisplay display(writer_.get(), termios{}, ColorDepth::Color16);
    Sent();
    display.Show(Picture(), {8, 3});
    EXPECT_EQ(Sent(), "");
}

} // namespace
} // namespace term
