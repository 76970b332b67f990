// The debugger's side of the remote protocol against a scripted stub on
// the other end of a socket pair.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "util/gdb/gdb_client.hpp"
#include "util/gdb/gdb_packet.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;

class GdbClientTest : public ::testing::Test {
protected:
    // Each test gets a connected pair of Unix stream sockets: the client owns one end and the test
    // plays the stub on the other.
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        client_.emplace(FileDescriptor(fds[0]));
        stub_ = FileDescriptor(fds[1]);
    }
    // What the stub will have said by the time the client reads.
    void StubSays(std::string_view bytes) { ASSERT_TRUE(WriteAll(stub_.get(), bytes)); }
    // What the client has sent so far.
    std::string StubHeard() {
        std::string heard;
        char buffer[4096];
        for (;;) {
            // With MSG_DONTWAIT the call returns at once when nothing is waiting, so the loop ends
            // when no data is left or the end is closed, instead of blocking.
            const ssize_t n = ::recv(stub_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) return heard;
            heard.append(buffer, static_cast<size_t>(n));
        }
    }

    // Held in an optional so it can be built in SetUp from the socket end.
    std::optional<GdbClient> client_;
    FileDescriptor stub_;
};

TEST_F(GdbClientTest, StartTurnsTheAcknowledgementsOff) {
    // The stub acknowledges qSupported and replies with its packet size, then acknowledges
    // QStartNoAckMode and answers OK; the client must acknowledge replies until no-ack mode
    // begins.
    StubSays("+" + FramePacket("PacketSize=4000") + "+" + FramePacket("OK"));
    ASSERT_TRUE(client_->Start(1s));
    const std::string heard = StubHeard();
    EXPECT_TRUE(heard.starts_with("$qSupported")) << heard;
    EXPECT_NE(heard.find(FramePacket("QStartNoAckMode")), std::string::npos) << heard;
    EXPECT_NE(heard.find('+'), std::string::npos) << "replies before it are acknowledged";

    StubSays(FramePacket("0000"));
    EXPECT_EQ(client_->Request("g", 1s), "0000");
    // After Start, only the framed request goes out, with no '+' for the reply.
    EXPECT_EQ(StubHeard(), FramePacket("g")) << "no more acknowledgements";
}

TEST_F(GdbClientTest, ACorruptedReplyIsAskedForAgain) {
    // The checksum 00 does not match the text OK, so the client must answer '-'; with nothing more
    // coming, it gives up after 50 ms.
    StubSays("$OK#00");
    EXPECT_EQ(client_->Request("?", 50ms), std::nullopt);
    EXPECT_EQ(StubHeard(), FramePacket("?") + "-");
}

TEST_F(GdbClientTest, ARejectedPacketIsSentAgain) {
    // The stub's '-' refuses the first send, so the request goes out twice before the reply is
    // acknowledged.
    StubSays("-" + FramePacket("S05"));
    EXPECT_EQ(client_->Request("?", 1s), "S05");
    EXPECT_EQ(StubHeard(), FramePacket("?") + FramePacket("?") + "+");
}

TEST_F(GdbClientTest, AStopReplyComesWhenTheProgramStops) {
    ASSERT_TRUE(client_->Resume("c"));
    EXPECT_EQ(client_->TakeReply(0ms), std::nullopt) << "still running";
    ASSERT_TRUE(client_->Interrupt());
    // The interrupt is the lone byte 0x03, sent outside any packet.
    EXPECT_EQ(StubHeard(), FramePacket("c") + "\x03");
    StubSays(FramePacket("T02"));
    EXPECT_EQ(client_->TakeReply(1s), "T02");
}

TEST_F(GdbClientTest, AClosedConnectionEndsEveryWait) {
    stub_.Close();
    EXPECT_EQ(client_->Request("g", 5s), std::nullopt);
    EXPECT_TRUE(client_->Ended());
    EXPECT_FALSE(client_->Resume("c"));
    EXPECT_FALSE(client_->Interrupt());
}

TEST_F(GdbClientTest, BinaryRepliesArriveWhole) {
    // The payload holds the framing characters }, $, # and *; the reply must still arrive as one
    // packet, and UnescapeBinary must return the eight original bytes.
    StubSays(FramePacket(std::string("a}b$c#d*", 8)));
    const auto reply = client_->Request("m0,8", 1s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(UnescapeBinary(*reply), std::string("a}b$c#d*", 8));
}

} // namespace
} // namespace kestrel
