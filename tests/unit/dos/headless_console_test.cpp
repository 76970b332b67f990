// The machine without a terminal: keys decoded from a descriptor of their
// own, and everything the program writes kept in the text page in video
// memory, with the BIOS cursor, as a front end reads them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/console/headless_console.hpp"
#include "dos/console/key_stream.hpp"
#include "dos/machine.hpp"
#include "unit/dos/support/nasm.hpp"
#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kTextPage = 0xB8000;
constexpr uint32_t kCursor = 0x450; // page 0's column, then row

// A pipe whose write end the test fills and closes.
class KeyPipe {
public:
    KeyPipe() { static_cast<void>(::pipe(fds_)); }
    ~KeyPipe() {
        CloseWriter();
        ::close(fds_[0]);
    }
    KeyPipe(const KeyPipe&) = delete;
    KeyPipe& operator=(const KeyPipe&) = delete;

    int Reader() const { return fds_[0]; }
    void Write(std::string_view bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseWriter() {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            fds_[1] = -1;
        }
    }

private:
    int fds_[2] = {-1, -1};
};

// Takes keys until the stream has ended.
std::vector<uint16_t> TakeAll(KeyStream& stream) {
    std::vector<KeyStroke> keys;
    while (!stream.Ended()) {
        stream.Wait(50ms);
        stream.Take(keys);
    }
    stream.Take(keys);
    std::vector<uint16_t> codes;
    for (const KeyStroke& key : keys) {
        codes.push_back(key.BiosCode());
    }
    return codes;
}

struct KeyCase {
    std::string_view bytes;
    std::vector<uint16_t> codes;
};

class KeyStreamTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStreamTest, DecodesTheBytesATerminalSends) {
    KeyPipe pipe;
    pipe.Write(GetParam().bytes);
    pipe.CloseWriter();
    KeyStream stream(pipe.Reader());
    EXPECT_EQ(TakeAll(stream), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyStreamTest,
                         ::testing::Values(KeyCase{"a", {0x1E61}}, KeyCase{"\x1bOP", {0x3B00}},
                                           KeyCase{"\x1bx", {0x2D00}}, KeyCase{"\x1b[A\r", {0x4800, 0x1C0D}},
                                           // An Escape that ends the stream is the key.
                                           KeyCase{"\x1b", {0x011B}}, KeyCase{"", {}}));

TEST(KeyStreamTest, NoDescriptorIsAKeyboardNobodyTypesOn) {
    KeyStream stream(-1);
    std::vector<KeyStroke> keys;
    stream.Take(keys);
    EXPECT_TRUE(stream.Ended());
    EXPECT_TRUE(keys.empty());
}

TEST(HeadlessConsoleTest, EveryStandardStreamIsTheConsoleDevice) {
    HeadlessConsole console;
    for (StandardStream stream : {StandardStream::Input, StandardStream::Output, StandardStream::Error}) {
        EXPECT_TRUE(console.IsTerminal(stream));
    }
}

// A machine on a headless console running a program assembled by nasm.
class HeadlessMachineTest : public ::testing::Test {
protected:
    // Runs `source` to its end; keys come from `keys` when it is given.
    ProgramExit Run(std::string_view source, const KeyPipe* keys = nullptr) {
        std::string error;
        const auto image = Assemble(source, error);
        EXPECT_TRUE(image) << error;
        if (!image) return {};
        console_.emplace(keys != nullptr ? keys->Reader() : -1);
        machine_.emplace(*console_, drive_.Path());
        EXPECT_EQ(machine_->LoadImage(*image, "PROG.COM", ""), DosError::None);
        const auto exit = machine_->RunFor(500'000'000);
        EXPECT_TRUE(exit) << "the program did not end";
        return exit.value_or(ProgramExit{});
    }

    // Row `row` of the page, characters only, blanks at the end dropped.
    std::string Row(int row) {
        std::string text;
        for (int column = 0; column < 80; ++column) {
            text.push_back(static_cast<char>(machine_->MainMemory().Data()[kTextPage + (row * 80 + column) * 2]));
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    uint8_t Attribute(int row, int column) {
        return machine_->MainMemory().Data()[kTextPage + (row * 80 + column) * 2 + 1];
    }
    // Column and row of page 0's cursor in the BIOS data area.
    std::pair<int, int> Cursor() {
        const uint8_t* data = machine_->MainMemory().Data();
        return {data[kCursor], data[kCursor + 1]};
    }

    void SetUp() override {
        if (!NasmAvailable()) GTEST_SKIP() << "nasm is not installed";
    }

private:
    TempDirectory drive_;
    std::optional<HeadlessConsole> console_;
    std::optional<Machine> machine_;
};

// Each way of writing "Hello" to the console, then the program's end.
constexpr std::string_view kHelloWriters[] = {
    // DOS string output.
    R"(
    mov dx, msg
    mov ah, 09h
    int 21h
)",
    // DOS handles 1 and 2, the console device.
    R"(
    mov ah, 40h
    mov bx, 1
    mov cx, 3
    mov dx, msg
    int 21h
    mov ah, 40h
    mov bx, 2
    mov cx, 2
    mov dx, msg+3
    int 21h
)",
    // DOS character output, and the BIOS teletype.
    R"(
    mov si, msg
    mov cx, 3
.dos:
    mov dl, [si]
    mov ah, 02h
    int 21h
    inc si
    loop .dos
    mov cx, 2
.bios:
    mov al, [si]
    mov ah, 0Eh
    int 10h
    inc si
    loop .bios
)",
};

class HeadlessOutputTest : public HeadlessMachineTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(HeadlessOutputTest, GoesIntoTheTextPageFromTheFirstByte) {
    Run("    org 100h\n" + std::string(GetParam()) + "    mov ax, 4C00h\n    int 21h\nmsg db \"Hello$\"\n");
    EXPECT_EQ(Row(0), "Hello");
    EXPECT_EQ(Attribute(0, 0), 0x07);
    EXPECT_EQ(Attribute(0, 5), 0x07);
    EXPECT_EQ(Cursor(), std::make_pair(5, 0));
}

INSTANTIATE_TEST_SUITE_P(Writers, HeadlessOutputTest, ::testing::ValuesIn(kHelloWriters));

TEST_F(HeadlessMachineTest, OutputScrollsThePageAfterItsLastRow) {
    // 26 lines "L01" to "L26", each with CR LF.
    Run(R"(
    org 100h
    mov cx, 26
    mov bl, 1
next:
    mov al, bl
    aam
    add ax, 3030h
    mov [msg+1], ah
    mov [msg+2], al
    mov dx, msg
    mov ah, 09h
    int 21h
    inc bl
    loop next
    mov ax, 4C00h
    int 21h
msg db "L00", 13, 10, "$"
)");
    EXPECT_EQ(Row(0), "L03");
    EXPECT_EQ(Row(22), "L25");
    EXPECT_EQ(Row(23), "L26");
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Attribute(24, 0), 0x07);
    EXPECT_EQ(Cursor(), std::make_pair(0, 24));
}

TEST_F(HeadlessMachineTest, KeysFromTheDescriptorReachDosAndTheBios) {
    KeyPipe keys;
    keys.Write("x\x1bOP");
    keys.CloseWriter();
    // DOS reads and echoes "x"; the BIOS then gives F1, returned as the exit
    // code's scan code.
    const ProgramExit exit = Run(R"(
    org 100h
    mov ah, 01h
    int 21h
    xor ah, ah
    int 16h
    mov al, ah
    mov ah, 4Ch
    int 21h
)",
                                 &keys);
    EXPECT_EQ(exit.code, 0x3B);
    EXPECT_EQ(Row(0), "x");
    EXPECT_EQ(Cursor(), std::make_pair(1, 0));
}

} // namespace
} // namespace kestrel::dos::test
