// The real kestrel-dos --headless driven as an IDE drives it: the debugger's
// protocol on one end of a socket pair (--gdb-fd), keys on a pipe
// (--keys-fd), the screen read from video memory with `m` packets or taken
// as frames from a pipe (--screen-fd), and nothing at all on standard
// output. Each wait has a time limit, after which the program counts as hung.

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
#include "util/screen/screen_frame.hpp"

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

    // The next packet from the machine, such as the stop reply of a `c`.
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

private:
    // A machine that has gone fails the test, never ends it with SIGPIPE.
    bool Write(std::string_view bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    int fd_;
    std::string received_;
};

// The characters of a frame's row, without the blanks at its end.
std::string RowText(const ScreenFrame& frame, int row) {
    std::string text;
    for (int column = 0; column < ScreenFrame::kColumns; ++column) {
        text += static_cast<char>(frame.cells[static_cast<std::size_t>(row * ScreenFrame::kColumns + column) * 2]);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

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
        for (int fd : {debugger_[0], debugger_[1], keys_[0], keys_[1], screen_[0], screen_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }

    // Starts the machine on `source`, stopped before its first instruction;
    // with `frames`, its screen comes as frames on a pipe of its own.
    void Start(std::string_view source, bool frames = false) {
        std::string error;
        ASSERT_TRUE(WriteProgram(drive_.Path(), "PROG.COM", source, error)) << error;
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, debugger_), 0);
        ASSERT_EQ(::pipe2(keys_, O_CLOEXEC), 0);
        const fs::path noInput = drive_.Path() / "empty.txt";
        std::ofstream(noInput).close();
        std::vector<std::string> arguments = {
            KestrelDosBinary().string(), "--headless", "--gdb-fd", "3", "--keys-fd", "4"};
        std::vector<int> passed = {debugger_[1], keys_[0]};
        if (frames) {
            ASSERT_EQ(::pipe2(screen_, O_CLOEXEC), 0);
            arguments.insert(arguments.end(), {"--screen-fd", "5"});
            passed.push_back(screen_[1]);
        }
        arguments.push_back("PROG.COM");
        machine_.emplace(arguments, drive_.Path(), noInput, passed);
        ASSERT_TRUE(machine_->Started());
        for (int* fd : {&debugger_[1], &keys_[0], &screen_[1]}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        client_.emplace(debugger_[0]);
    }
    // Reads frames until one passes `wanted` or the pipe ends; the last
    // frame read, or nothing when none came within the limit.
    template <typename Wanted> std::optional<ScreenFrame> AwaitFrame(Wanted wanted) {
        const auto end = std::chrono::steady_clock::now() + kLimit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd descriptor{screen_[0], POLLIN, 0};
            if (::poll(&descriptor, 1, 100) <= 0) continue;
            std::array<uint8_t, 4096> buffer{};
            const ssize_t n = ::read(screen_[0], buffer.data(), buffer.size());
            if (n <= 0) break;
            frames_.Feed(std::span(buffer.data(), static_cast<std::size_t>(n)));
            if (auto frame = frames_.TakeLatest()) latest_ = frame;
            if (latest_ && wanted(*latest_)) break;
        }
        return latest_;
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
    int screen_[2] = {-1, -1};
    ScreenFrameReader frames_;
    std::optional<ScreenFrame> latest_;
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

TEST_F(KestrelDosHeadlessTest, TheScreenComesAsFramesWhileTheProgramWaitsAndAtItsEnd) {
    Start(R"(
    org 100h
    mov dx, prompt
    mov ah, 09h
    int 21h
    xor ah, ah
    int 16h
    mov dx, bye
    mov ah, 09h
    int 21h
    mov ax, 4C00h
    int 21h
prompt db "Press a key$"
bye db 13, 10, "Bye$"
)",
          true);
    ASSERT_TRUE(Gdb().Send("c"));
    // Nobody has typed: the prompt's frame went out before the wait.
    const auto waiting = AwaitFrame([](const ScreenFrame& frame) { return RowText(frame, 0) == "Press a key"; });
    ASSERT_TRUE(waiting);
    EXPECT_EQ(RowText(*waiting, 0), "Press a key");
    EXPECT_EQ(waiting->cursorRow, 0);
    EXPECT_EQ(waiting->cursorColumn, 11);
    EXPECT_TRUE(waiting->cursorVisible);
    EXPECT_FALSE(waiting->graphics);
    EXPECT_EQ(waiting->cells[1], 0x07) << "the page's attribute";
    TypeKeys("x");
    EXPECT_EQ(Gdb().Reply(), "W00");
    EXPECT_EQ(Exit(), 0);
    // The pipe ends with the machine; its last frame is the final screen.
    const auto last = AwaitFrame([](const ScreenFrame&) { return false; });
    ASSERT_TRUE(last);
    EXPECT_EQ(RowText(*last, 0), "Press a key");
    EXPECT_EQ(RowText(*last, 1), "Bye");
    EXPECT_EQ(last->cursorRow, 1);
    EXPECT_EQ(last->cursorColumn, 3);
    EXPECT_EQ(Output(), "");
}

TEST_F(KestrelDosHeadlessTest, Mode13hComesAsAGraphicsFrame) {
    Start(R"(
    org 100h
    mov ax, 0013h
    int 10h
    int 3
    mov ax, 4C00h
    int 21h
)",
          true);
    EXPECT_EQ(Gdb().Ask("c"), "S05");
    const auto frame = AwaitFrame([](const ScreenFrame& frame) { return frame.graphics; });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->graphics);
    EXPECT_EQ(Gdb().Ask("c"), "W00");
    EXPECT_EQ(Exit(), 0);
}

TEST_F(KestrelDosHeadlessTest, AProgramThatNeverWaitsStillSendsItsScreen) {
    Start(R"(
    org 100h
    mov dx, busy
    mov ah, 09h
    int 21h
    jmp $
busy db "Busy$"
)",
          true);
    ASSERT_TRUE(Gdb().Send("c"));
    const auto frame = AwaitFrame([](const ScreenFrame& frame) { return RowText(frame, 0) == "Busy"; });
    ASSERT_TRUE(frame);
    EXPECT_EQ(RowText(*frame, 0), "Busy") << "the display's refresh sends it while the loop runs";
    EXPECT_EQ(Gdb().Interrupt(), "S02");
    Gdb().Send("k");
    EXPECT_TRUE(Exit().has_value());
}

TEST(KestrelDosHeadlessOptionsTest, TheKeysAndScreenDescriptorsNeedHeadless) {
    if (const auto why = KestrelDosTestsUnavailable()) GTEST_SKIP() << *why;
    TempDirectory drive;
    std::string error;
    ASSERT_TRUE(WriteProgram(drive.Path(), "PROG.COM", "org 100h\nret\n", error)) << error;
    const fs::path noInput = drive.Path() / "empty.txt";
    std::ofstream(noInput).close();
    for (const char* option : {"--keys-fd", "--screen-fd"}) {
        // Descriptor 2 is open: only the missing --headless is wrong.
        RedirectedProcess machine({KestrelDosBinary().string(), option, "2", "PROG.COM"}, drive.Path(), noInput);
        ASSERT_TRUE(machine.Started());
        EXPECT_EQ(machine.WaitForExit(kLimit), 2) << option;
        EXPECT_EQ(machine.Error(), "kestrel-dos: " + std::string(option) + " needs --headless\n");
    }
}

} // namespace
} // namespace kestrel::dos::test
