// The headless machine's screen frames on a pipe whose reader is behind:
// the machine never waits, a frame begun is finished before the next
// starts, and of the frames not begun only the newest goes out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <vector>

#include "dos/console/screen_frame_sender.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;

ScreenFrame Numbered(int number) {
    ScreenFrame frame;
    frame.cells[0] = static_cast<uint8_t>(number);
    return frame;
}

class ScreenFrameSenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(fds_, O_CLOEXEC), 0); }
    void TearDown() override {
        for (int fd : fds_) {
            if (fd >= 0) ::close(fd);
        }
    }
    // Every frame whole in the bytes read so far, in order (the first cell
    // of each).
    std::vector<int> ReadFrames() {
        std::vector<int> numbers;
        const int flags = ::fcntl(fds_[0], F_GETFL);
        ::fcntl(fds_[0], F_SETFL, flags | O_NONBLOCK);
        std::array<uint8_t, 1024> buffer{};
        for (ssize_t n; (n = ::read(fds_[0], buffer.data(), buffer.size())) > 0;) {
            for (ssize_t i = 0; i < n; ++i) {
                // One byte at a time, so that no frame hides a newer one.
                reader_.Feed(std::span(&buffer[static_cast<std::size_t>(i)], 1));
                if (const auto frame = reader_.TakeLatest()) numbers.push_back(frame->cells[0]);
            }
        }
        return numbers;
    }

    int fds_[2] = {-1, -1};
    ScreenFrameReader reader_;
};

TEST_F(ScreenFrameSenderTest, AFullPipeKeepsTheNewestFrameAndFinishesTheOneBegun) {
    // The smallest pipe the system gives: about one frame.
    ::fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    ScreenFrameSender sender(fds_[1]);
    for (int number = 1; number <= 10; ++number) sender.Send(Numbered(number)); // never waits
    EXPECT_FALSE(sender.Idle());
    std::vector<int> numbers;
    while (!sender.Idle()) {
        const auto read = ReadFrames();
        numbers.insert(numbers.end(), read.begin(), read.end());
        sender.Pump();
    }
    const auto rest = ReadFrames();
    numbers.insert(numbers.end(), rest.begin(), rest.end());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 10) << "the newest frame goes out last";
    EXPECT_LE(numbers.size(), 3u) << "frames not begun were dropped for newer ones";
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_LT(numbers[i - 1], numbers[i]);
    EXPECT_EQ(reader_.HeldBytes(), 0u) << "no frame was cut";
}

TEST_F(ScreenFrameSenderTest, AFrameLikeTheLastIsNotSentAgain) {
    ScreenFrameSender sender(fds_[1]);
    sender.Send(Numbered(1));
    sender.Send(Numbered(1));
    sender.Send(Numbered(2));
    sender.Send(Numbered(2));
    sender.Drain(1s);
    EXPECT_TRUE(sender.Idle());
    EXPECT_EQ(ReadFrames(), (std::vector<int>{1, 2}));
}

TEST_F(ScreenFrameSenderTest, AReaderThatHasGoneEndsTheSending) {
    ::close(fds_[0]);
    fds_[0] = -1;
    // As kestrel-dos does: the write fails with EPIPE instead.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    ScreenFrameSender sender(fds_[1]);
    sender.Send(Numbered(1));
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(sender.Idle());
}

} // namespace
} // namespace kestrel::dos::test
