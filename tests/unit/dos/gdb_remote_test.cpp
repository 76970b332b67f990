// The remote debugging protocol of kestrel-dos --gdb without a socket: the
// packet framing, and the server driving a machine over a stream of bytes
// scripted as gdb would send them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dos/debug/breakpoint_set.hpp"
#include "dos/debug/debug_target.hpp"
#include "dos/debug/gdb_connection.hpp"
#include "dos/debug/gdb_server.hpp"
#include "dos/debug/tcp_listener.hpp"
#include "dos/machine.hpp"
#include "unit/dos/support/fake_console.hpp"
#include "unit/dos/support/temp_directory.hpp"
#include "util/gdb/gdb_packet.hpp"
#include "util/gdb/hex_text.hpp"

namespace kestrel::dos::test {
namespace {

// The debugger's bytes, all there from the start; the stream ends after them.
class ScriptedStream final : public ByteStream {
public:
    explicit ScriptedStream(std::string input, int quietPolls = 0)
        : input_(std::move(input)), quietPolls_(quietPolls) {}

    std::optional<std::size_t> Read(std::span<uint8_t> buffer, bool wait) override {
        if (!wait && quietPolls_ > 0) {
            // The bytes are still on their way while the program runs.
            --quietPolls_;
            return 0;
        }
        if (input_.empty()) {
            return wait ? std::nullopt : std::optional<std::size_t>(0);
        }
        // A byte at a time, so that every packet arrives in pieces.
        buffer[0] = static_cast<uint8_t>(input_.front());
        input_.erase(0, 1);
        return 1;
    }
    bool Write(std::string_view bytes) override {
        written.append(bytes);
        return true;
    }

    std::string written;

private:
    std::string input_;
    int quietPolls_;
};

std::string Packets(std::initializer_list<std::string_view> payloads) {
    std::string bytes;
    for (std::string_view payload : payloads) {
        bytes += FramePacket(payload);
    }
    return bytes;
}

// A packet whose payload is already escaped, as gdb sends an X packet.
std::string RawPacket(std::string_view payload) {
    return "$" + std::string(payload) + "#" + HexBytes(std::vector<uint8_t>{PacketChecksum(payload)});
}

// The payloads of the packets in `bytes`, acknowledgements left out.
std::vector<std::string> Replies(std::string_view bytes) {
    std::vector<std::string> replies;
    PacketReader reader;
    for (char c : bytes) {
        if (auto event = reader.Push(static_cast<uint8_t>(c)); event && event->kind == PacketEvent::Kind::Packet) {
            replies.push_back(UnescapeBinary(event->payload));
        }
    }
    return replies;
}

std::string LittleEndianHex(uint32_t value) {
    const std::vector<uint8_t> bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                     static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return HexBytes(bytes);
}

// The program every server test debugs, loaded at PSP:0100h.
//   0100  mov ax, 1234h
//   0103  mov bx, 5678h
//   0106  inc ax
//   0107  mov ax, 4C2Ah     ; exit with 42
//   010A  int 21h
const std::vector<uint8_t> kProgram{0xB8, 0x34, 0x12, 0xBB, 0x78, 0x56, 0x40, 0xB8, 0x2A, 0x4C, 0xCD, 0x21};
// 0100  jmp $
const std::vector<uint8_t> kEndlessLoop{0xEB, 0xFE};
// 0100  nop, then an opcode no model defines (0F FF outside the BIOS).
const std::vector<uint8_t> kInvalidOpcode{0x90, 0x0F, 0xFF, 0x00};

class GdbServerTest : public ::testing::Test {
protected:
    // Where DOS loads the program, for the scripts' addresses.
    void SetUp() override {
        Machine machine(console_, drive_.Path());
        ASSERT_EQ(machine.LoadImage(kProgram, "PROG.COM", ""), DosError::None);
        psp_ = machine.Processor().Regs().segment[CS];
    }

    // Runs the server on `program` with the debugger's packets `script` (and
    // any raw bytes in it); the replies in order.
    std::vector<std::string> Serve(const std::vector<uint8_t>& program, std::string script, int quietPolls = 0) {
        Machine machine(console_, drive_.Path());
        EXPECT_EQ(machine.LoadImage(program, "PROG.COM", ""), DosError::None);
        EXPECT_EQ(machine.Processor().Regs().segment[CS], psp_);
        ScriptedStream stream(std::move(script), quietPolls);
        GdbConnection connection(stream);
        DebugTarget target(machine);
        exit_ = GdbServer(connection, target).Serve();
        written_ = stream.written;
        return Replies(written_);
    }
    // The linear address of offset `ip` of the program's segment, as hex.
    std::string Linear(uint16_t ip) const {
        const uint32_t address = PhysicalAddress(psp_, ip);
        std::string text;
        for (int shift = 16; shift >= 0; shift -= 4) {
            text.push_back("0123456789abcdef"[(address >> shift) & 0xF]);
        }
        return text;
    }

    FakeConsole console_;
    TempDirectory drive_;
    uint16_t psp_ = 0;
    ProgramExit exit_;
    std::string written_;
};

TEST(GdbPacketTest, FramesWithTheChecksumAndEscapesTheFramingBytes) {
    EXPECT_EQ(FramePacket("OK"), "$OK#9a");
    EXPECT_EQ(FramePacket(""), "$#00");
    // '$' '#' '}' '*' go as '}' and the byte XOR 20h; the sum is of the bytes sent.
    EXPECT_EQ(FramePacket("a#b"), "$a}\x03"
                                  "b#" +
                                      HexBytes(std::vector<uint8_t>{PacketChecksum("a}\x03"
                                                                                   "b")}));
    EXPECT_EQ(UnescapeBinary("}\x03}]}\x04}\x0a"), "#}$*");
}

TEST(GdbPacketTest, ReaderSeparatesPacketsAcksAndTheInterruptByte) {
    struct Case {
        std::string_view bytes;
        PacketEvent::Kind kind;
        std::string_view payload;
    };
    const Case cases[] = {
        {"$g#67", PacketEvent::Kind::Packet, "g"},
        {"$g#68", PacketEvent::Kind::BadChecksum, "g"},
        {"$g#zz", PacketEvent::Kind::BadChecksum, "g"},
        {"junk$m100,4#5e", PacketEvent::Kind::Packet, "m100,4"},
        {"$cut$s#73", PacketEvent::Kind::Packet, "s"},
        {"+", PacketEvent::Kind::Ack, ""},
        {"-", PacketEvent::Kind::Nak, ""},
        {"\x03", PacketEvent::Kind::Interrupt, ""},
    };
    for (const Case& c : cases) {
        PacketReader reader;
        std::vector<PacketEvent> events;
        for (char byte : c.bytes) {
            if (auto event = reader.Push(static_cast<uint8_t>(byte))) {
                events.push_back(*event);
            }
        }
        ASSERT_EQ(events.size(), 1u) << c.bytes;
        EXPECT_EQ(events[0].kind, c.kind) << c.bytes;
        EXPECT_EQ(events[0].payload, c.payload) << c.bytes;
    }
}

TEST(GdbPacketTest, ListenAddressDefaultsToTheLoopbackHost) {
    struct Case {
        std::string_view text;
        bool valid;
        std::string_view host;
        uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1:1234", true, "127.0.0.1", 1234},
        {":0", true, "127.0.0.1", 0},
        {"4321", true, "127.0.0.1", 4321},
        {"[::1]:99", true, "::1", 99},
        {"localhost:", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:12x", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto address = ParseListenAddress(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (address) {
            EXPECT_EQ(address->host, c.host) << c.text;
            EXPECT_EQ(address->port, c.port) << c.text;
        }
    }
}

TEST_F(GdbServerTest, AcknowledgesGoodPacketsAndAsksAgainForACorruptedOne) {
    Serve(kProgram, "$?#3f"
                    "$?#40"
                    "-" +
                        Packets({"QStartNoAckMode", "?"}));
    // '+' for the good one, '-' for the bad one, the last reply sent again
    // on '-', then no more acknowledgements after no-ack mode.
    EXPECT_EQ(written_, "+$S05#b8-$S05#b8+$OK#9a$S05#b8");
}

TEST_F(GdbServerTest, RegistersAfterLoadingAreThoseDosSets) {
    const auto replies = Serve(kProgram, Packets({"g", "p8", "p0", "p1", "pa", "p40"}));
    ASSERT_EQ(replies.size(), 6u);
    // 16 processor registers of 4 bytes, 8 of 10, 8 of 4: 176 bytes.
    ASSERT_EQ(replies[0].size(), 176u * 2);
    EXPECT_EQ(replies[0].substr(8 * 8, 8), LittleEndianHex(0x100)); // eip
    EXPECT_EQ(replies[0].substr(10 * 8, 8), LittleEndianHex(psp_)); // cs
    EXPECT_EQ(replies[1], LittleEndianHex(0x100));
    EXPECT_EQ(replies[2], LittleEndianHex(0));
    EXPECT_EQ(replies[3], LittleEndianHex(0xFF)); // CX 00FFh as DOS leaves it
    EXPECT_EQ(replies[4], LittleEndianHex(psp_));
    EXPECT_EQ(replies[5], "E01");
}

TEST_F(GdbServerTest, StepsRunOneInstructionEach) {
    const auto replies = Serve(kProgram, Packets({"s", "p8", "p0", "vCont;s:1", "vCont;s", "p8", "p0", "p3"}));
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0], "S05");
    EXPECT_EQ(replies[1], LittleEndianHex(0x103));
    EXPECT_EQ(replies[2], LittleEndianHex(0x1234));
    EXPECT_EQ(replies[3], "S05");
    EXPECT_EQ(replies[4], "S05");
    EXPECT_EQ(replies[5], LittleEndianHex(0x107));
    EXPECT_EQ(replies[6], LittleEndianHex(0x1235));
    EXPECT_EQ(replies[7], LittleEndianHex(0x5678));
}

TEST_F(GdbServerTest, SteppingOverIntRunsTheDosServiceAsOneStep) {
    const std::string script = Packets({"Z0," + Linear(0x10A) + ",1", "c", "s"});
    const auto stepped = Serve(kProgram, script);
    ASSERT_EQ(stepped.size(), 3u);
    EXPECT_EQ(stepped[1], "S05");
    // INT 21h function 4Ch ends the program within the one step.
    EXPECT_EQ(stepped[2], "W2a");
}

TEST_F(GdbServerTest, ContinueStopsAtABreakpointThatMemoryReadsNeverShow) {
    const std::string at = Linear(0x106);
    const auto replies =
        Serve(kProgram,
              Packets({"Z0," + at + ",1", "m" + at + ",1", "c", "p8", "p0", "m" + at + ",1", "z0," + at + ",1", "c"}));
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0], "OK");
    EXPECT_EQ(replies[1], "40");
    EXPECT_EQ(replies[2], "S05");
    EXPECT_EQ(replies[3], LittleEndianHex(0x106)); // on the breakpoint, INC AX not yet run
    EXPECT_EQ(replies[4], LittleEndianHex(0x1234));
    EXPECT_EQ(replies[5], "40");
    EXPECT_EQ(replies[7], "W2a");
    EXPECT_EQ(exit_.code, 42);
}

TEST_F(GdbServerTest, ContinueFromABreakpointRunsPastIt) {
    const std::string at = Linear(0x103);
    const auto replies = Serve(kProgram, Packets({"Z0," + at + ",1", "c", "c"}));
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1], "S05");
    EXPECT_EQ(replies[2], "W2a");
}

TEST_F(GdbServerTest, BinaryWritesUndoEscapesAndReadsPastMemoryFail) {
    // 23h '#', 24h '$', 7Dh '}', 2Ah '*' all go escaped.
    const std::string data = "}\x03}\x04}]}\x0a";
    const auto replies =
        Serve(kProgram, Packets({"X" + Linear(0x200) + ",0:"}) + RawPacket("X" + Linear(0x200) + ",4:" + data) +
                            Packets({"m" + Linear(0x200) + ",4", "M" + Linear(0x204) + ",2:beef",
                                     "m" + Linear(0x204) + ",2", "mfffff,1", "mfffff,2", "m100000,1"}));
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0], "OK");
    EXPECT_EQ(replies[1], "OK");
    EXPECT_EQ(replies[2], "23247d2a");
    EXPECT_EQ(replies[3], "OK");
    EXPECT_EQ(replies[4], "beef");
    EXPECT_EQ(replies[5].size(), 2u);
    EXPECT_EQ(replies[6], "E01");
    EXPECT_EQ(replies[7], "E01");
}

TEST_F(GdbServerTest, RegisterWritesReachTheProcessor) {
    const auto replies = Serve(kProgram, Packets({"P0=" + LittleEndianHex(0xCAFE), "p0", "P8=" + LittleEndianHex(0x107),
                                                  "s", "p0", "P10=00", "c"}));
    ASSERT_EQ(replies.size(), 7u);
    EXPECT_EQ(replies[0], "OK");
    EXPECT_EQ(replies[1], LittleEndianHex(0xCAFE));
    EXPECT_EQ(replies[2], "OK");
    EXPECT_EQ(replies[4], LittleEndianHex(0x4C2A));
    EXPECT_EQ(replies[5], "E01"); // st0 is read only
    EXPECT_EQ(replies[6], "W2a");
}

TEST_F(GdbServerTest, InterruptByteStopsARunningProgram) {
    const auto replies = Serve(kEndlessLoop, Packets({"c"}) + "\x03" + Packets({"p8"}));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], "S02");
    EXPECT_EQ(replies[1], LittleEndianHex(0x100));
}

TEST_F(GdbServerTest, InterruptReachesAProgramWaitingForAKey) {
    // 0100  mov ah, 0 / int 16h: waits for a key that never comes.
    const std::vector<uint8_t> waitForKey{0xB4, 0x00, 0xCD, 0x16, 0xEB, 0xFE};
    console_.inputIsTerminal = true;
    const auto replies = Serve(waitForKey, Packets({"c"}) + "\x03" + Packets({"pa"}), 100);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], "S02");
    // Stopped inside the BIOS's wait.
    EXPECT_EQ(replies[1], LittleEndianHex(0xF000));
    EXPECT_GE(console_.waitsForInput, 1);
}

TEST_F(GdbServerTest, FaultStopsAtTheInstructionAndEndsTheProgramWhenPassedOn) {
    const auto replies = Serve(kInvalidOpcode, Packets({"c", "p8", "c", "p8", "C04"}));
    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[0], "S04");
    EXPECT_EQ(replies[1], LittleEndianHex(0x101));
    EXPECT_EQ(replies[2], "S04"); // continuing without the signal runs it again
    EXPECT_EQ(replies[3], LittleEndianHex(0x101));
    EXPECT_EQ(replies[4], "Wff");
    EXPECT_EQ(exit_.kind, ExitKind::Fault);
}

TEST_F(GdbServerTest, QueriesAnswerForOneThreadAndDescribeTheRegisters) {
    const auto replies = Serve(kProgram, Packets({"qSupported:multiprocess+;xmlRegisters=i386", "qAttached", "qC",
                                                  "qfThreadInfo", "qsThreadInfo", "Hg0", "vCont?",
                                                  "qXfer:features:read:target.xml:0,20000", "qUnknown", "k"}));
    ASSERT_EQ(replies.size(), 9u);
    EXPECT_NE(replies[0].find("PacketSize="), std::string::npos);
    EXPECT_NE(replies[0].find("qXfer:features:read+"), std::string::npos);
    EXPECT_EQ(replies[1], "0");
    EXPECT_EQ(replies[2], "QC1");
    EXPECT_EQ(replies[3], "m1");
    EXPECT_EQ(replies[4], "l");
    EXPECT_EQ(replies[5], "OK");
    EXPECT_EQ(replies[6], "vCont;c;C;s;S");
    EXPECT_EQ(replies[7].front(), 'l');
    EXPECT_NE(replies[7].find("org.gnu.gdb.i386.core"), std::string::npos);
    EXPECT_EQ(replies[8], "");
    EXPECT_EQ(exit_.kind, ExitKind::Stopped);
}

TEST(BreakpointSetTest, DisarmingKeepsWhatTheProgramWroteOverABreakpoint) {
    Memory memory;
    memory.Write8(0x1000, 0x90);
    memory.Write8(0x2000, 0x40);
    BreakpointSet breakpoints;
    ASSERT_TRUE(breakpoints.Insert(0x1000));
    ASSERT_TRUE(breakpoints.Insert(0x2000));
    EXPECT_FALSE(breakpoints.Insert(kMemorySize));
    breakpoints.Arm(memory);
    EXPECT_EQ(memory.Read8(0x1000), BreakpointSet::kInt3);
    memory.Write8(0x2000, 0x41);
    breakpoints.Disarm(memory);
    EXPECT_EQ(memory.Read8(0x1000), 0x90);
    EXPECT_EQ(memory.Read8(0x2000), 0x41);
}

} // namespace
} // namespace kestrel::dos::test
