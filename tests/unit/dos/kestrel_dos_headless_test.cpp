// The real kestrel-dos --headless driven as an IDE drives it: the debugger's
// protocol on one end of a socket pair (--gdb-fd), keys on a pipe
// (--keys-fd), the screen read from video memory with `m` packets, and
// nothing at all on standard output. Each wait has a time limit, after which
// the program counts as hung.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "unit/dos/support/kestrel_dos_binary.hpp"
#include "unit/dos/support/redirected_process.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLimit = 20s;

// The debugger's end of the socket: packets out, replies back, acknowledged.
class GdbClient {
public:
    explicit GdbClient(int fd) : fd_(fd) {}

    // Sends `payload` and returns the reply's payload, or nothing when none
    // came within the limit.
    std::optional<std::string> Ask(std::string_view payload) {
        if (!Send(payload)) return std::nullopt;
        return Reply();
    }
    // Sends `payload` without waiting for a reply, as for `k` or a `c`
    // that is to be interrupted.
    bool Send(std::string_view payload) {
        unsigned sum = 0;
        for (char c : payload) sum += static_cast<uint8_t>(c);
        std::array<char, 3> checksum{};
        std::snprintf(checksum.data(), checksum.size(), "%02x", sum & 0xFFu);
        return Write("$" + std::string(payload) + "#" + checksum.data());
    }
    // Sends the interrupt byte (gdb's Ctrl+C) and returns the stop reply.
    std::optional<std::string> Interrupt() {
        if (!Write("\x03")) return std::nullopt;
        return Reply();
    }

private:
    // A machine that has gone fails the test, never ends it with SIGPIPE.
    bool Write(std::string_view bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    std::optional<std::string> Reply() {
        const auto end = std::chrono::steady_clock::now() + kLimit;
        for (;;) {
            const auto start = received_.find('$');
            const auto hash = received_.find('#', start == std::string::npos ? 0 : start);
            if (start != std::string::npos && hash != std::string::npos && received_.size() >= hash + 3) {
                std::string payload = received_.substr(start + 1, hash - start - 1);
                received_.erase(0, hash + 3);
                Write("+");
                return payload;
            }
            if (std::chrono::steady_clock::now() >= end) return std::nullopt;
            pollfd descriptor{fd_, POLLIN, 0};
            if (::poll(&descriptor, 1, 100) <= 0) continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n <= 0) return std::nullopt;
            received_.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }

    int fd_;
    std::string received_;
};

// The page's first cells as `m` gives them: character, attribute, ...
std::string Cells(std::string_view text) {
    std::string hex;
    for (char c : text) {
        std::array<char, 5> cell{};
        std::snprintf(cell.data(), cell.size(), "%02x07", static_cast<uint8_t>(c));
        hex += cell.data();
    }
    return hex;
}

// kestrel-dos --headless on a program of the test's, with the debugger on a
// socket pair and the keys on a pipe.
class KestrelDosHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = KestrelDosTestsUnavailable()) {
            GTEST_SKIP() << *why;
        }
    }
    void TearDown() override {
        for (int fd : {debugger_[0], debugger_[1], keys_[0], keys_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }

    // Starts the machine on `source`, stopped before its first instruction.
    void Start(std::string_view source) {
        std::string error;
        ASSERT_TRUE(WriteProgram(drive_.Path(), "PROG.COM", source, error)) << error;
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, debugger_), 0);
        ASSERT_EQ(::pipe2(keys_, O_CLOEXEC), 0);
        const fs::path noInput = drive_.Path() / "empty.txt";
        std::ofstream(noInput).close();
        machine_.emplace(std::vector<std::string>{KestrelDosBinary().string(), "--headless", "--gdb-fd", "3",
                                                  "--keys-fd", "4", "PROG.COM"},
                         drive_.Path(), noInput, std::vector<int>{debugger_[1], keys_[0]});
        ASSERT_TRUE(machine_->Started());
        ::close(debugger_[1]);
        ::close(keys_[0]);
        debugger_[1] = keys_[0] = -1;
        client_.emplace(debugger_[0]);
    }
    void TypeKeys(std::string_view bytes) {
        ASSERT_EQ(::write(keys_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void EndKeys() {
        ::close(keys_[1]);
        keys_[1] = -1;
    }
    GdbClient& Gdb() { return *client_; }
    // The exit status once the debugger has ended or let go of the program.
    std::optional<int> Exit() { return machine_->WaitForExit(kLimit); }
    const std::string& Output() const { return machine_->Output(); }
    const std::string& Error() const { return machine_->Error(); }

private:
    TempDirectory drive_;
    int debugger_[2] = {-1, -1};
    int keys_[2] = {-1, -1};
    std::optional<RedirectedProcess> machine_;
    std::optional<GdbClient> client_;
};

TEST_F(KestrelDosHeadlessTest, OutputIsInThePageAtABreakpointAndNothingOnStandardOutput) {
    Start(R"(
    org 100h
    mov dx, msg
    mov ah, 09h
    int 21h
    int 3
    mov ax, 4C05h
    int 21h
msg db "Hello$"
)");
    EXPECT_EQ(Gdb().Ask("c"), "S05");
    EXPECT_EQ(Gdb().Ask("mb8000,a"), Cells("Hello"));
    EXPECT_EQ(Gdb().Ask("mb800a,2"), Cells(" "));
    // The cursor of page 0 at 0040:0050 (column, row) and mode 03h at 0040:0049.
    EXPECT_EQ(Gdb().Ask("m450,2"), "0500");
    EXPECT_EQ(Gdb().Ask("m449,1"), "03");
    EXPECT_EQ(Gdb().Ask("c"), "W05");
    EXPECT_EQ(Exit(), 5);
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Error(), "");
}

TEST_F(KestrelDosHeadlessTest, KeysFromTheDescriptorReachDosAndTheBios) {
    // DOS reads (and echoes) one key, the BIOS the next, left in AX.
    Start(R"(
    org 100h
    mov ah, 01h
    int 21h
    xor ah, ah
    int 16h
    int 3
    mov ax, 4C00h
    int 21h
)");
    TypeKeys("y\x1bOP");
    EXPECT_EQ(Gdb().Ask("c"), "S05");
    EXPECT_EQ(Gdb().Ask("p0"), "003b0000"); // EAX: F1 is 3B00h
    EXPECT_EQ(Gdb().Ask("mb8000,4"), Cells("y "));
    EXPECT_EQ(Gdb().Ask("m450,2"), "0100");
    Gdb().Send("k");
    EXPECT_TRUE(Exit().has_value());
    EXPECT_EQ(Output(), "");
}

TEST_F(KestrelDosHeadlessTest, AProgramWaitingAfterTheLastKeyStopsOnTheDebuggersInterrupt) {
    Start(R"(
    org 100h
    xor ah, ah
    int 16h
    mov ax, 4C00h
    int 21h
)");
    EndKeys();
    // Nothing can come: the program waits until the debugger stops it.
    ASSERT_TRUE(Gdb().Send("c"));
    EXPECT_EQ(Gdb().Interrupt(), "S02");
    Gdb().Send("k");
    EXPECT_TRUE(Exit().has_value());
    EXPECT_EQ(Output(), "");
}

} // namespace
} // namespace kestrel::dos::test
