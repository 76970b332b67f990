/*
 * Runs a program in the DOS machine as a child process and drives it over the GDB remote protocol.
 * Start creates a socket pair and three pipes for keys, machine messages and screen frames, starts
 * the machine, and then Attach reads the first stop and the registers. Resume moves the session
 * from Stopped to Running. TakeStop, called from Poll, moves it back to Stopped, or to Ended on
 * exit, kill or a lost connection. Breakpoint and memory requests wait for an answer and are
 * refused while Running; keys and screen frames use their own pipes at any time.
 */
#include "debug/debug_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "util/gdb/hex_text.hpp"
#include "util/x86/step_over.hpp"

namespace kestrel {
namespace {

// How long the machine may take to answer a question while stopped; a
// machine that takes longer is taken for lost.
constexpr std::chrono::seconds kAnswerWait{5};
// The reply the machine gives when a breakpoint or memory write succeeds.
constexpr std::string_view kOk = "OK";

// Packets take hex digits without prefix or padding. Twelve bytes fit the eight digits of a 32-bit
// value plus the terminator.
std::string Hex(uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

} // namespace

// On every early return, the FileDescriptor objects created so far close their descriptors.
std::unique_ptr<DebugSession> DebugSession::Start(const DebugLaunch& launch, std::string& error) {
    int socketFds[2];
    int keyFds[2];
    int messageFds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, socketFds) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    FileDescriptor ours(socketFds[0]);
    FileDescriptor theirs(socketFds[1]);
    if (::pipe2(keyFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    FileDescriptor keysRead(keyFds[0]);
    FileDescriptor keysWrite(keyFds[1]);
    // The IDE must never wait on a program that reads no keys.
    ::fcntl(keysWrite.get(), F_SETFL, O_NONBLOCK);
    if (::pipe2(messageFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    FileDescriptor messagesRead(messageFds[0]);
    FileDescriptor messagesWrite(messageFds[1]);
    // The machine's side of the message pipe blocks as a terminal would.
    ::fcntl(messagesWrite.get(), F_SETFL, 0);
    // Both sides of the screen's pipe are non-blocking: the machine never
    // waits for the IDE, nor the IDE for a frame.
    int screenFds[2];
    if (::pipe2(screenFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    FileDescriptor screenRead(screenFds[0]);
    FileDescriptor screenWrite(screenFds[1]);

    // The numbers 3, 4 and 5 follow the order of handed: the socket, the key pipe's read end, then
    // the screen pipe's write end.
    std::vector<std::string> argv = {launch.dosMachine, "--headless", "--gdb-fd",    "3", "--keys-fd", "4",
                                     "--screen-fd",     "5",          launch.program};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    const int handed[] = {theirs.get(), keysRead.get(), screenWrite.get()};
    int startError = 0;
    auto machine = BackgroundChild::Start(argv, messagesWrite.get(), handed, startError);
    if (!machine) {
        error = std::strerror(startError);
        return nullptr;
    }
    // After the child starts, the parent closes its copies of the child's ends. The child is then
    // their only holder, so the parent's reads see end of file once the child is gone.
    theirs.Close();
    keysRead.Close();
    messagesWrite.Close();
    screenWrite.Close();
    std::unique_ptr<DebugSession> session(new DebugSession(std::move(*machine), GdbClient(std::move(ours)),
                                                           std::move(keysWrite), std::move(messagesRead),
                                                           std::move(screenRead)));
    // Returning here destroys the session, and its destructor runs End, which kills the machine.
    if (!session->Attach(error)) return nullptr;
    return session;
}

DebugSession::DebugSession(BackgroundChild machine, GdbClient client, FileDescriptor keys, FileDescriptor messages,
                           FileDescriptor screen)
    : machine_(std::move(machine)), client_(std::move(client)), keys_(std::move(keys)), messages_(std::move(messages)),
      screen_(std::move(screen)) {}

DebugSession::~DebugSession() { End(); }

bool DebugSession::SendKeys(std::string_view bytes) {
    // The descriptor does not block, so a full pipe ends the write.
    return WriteAll(keys_.get(), bytes);
}

// The machine's own messages, when it has written any, become the error text in place of the fixed
// phrases. After the load, previous_ is set equal to registers_. The CS at load becomes
// programSegment_, which ProgramOffset and Linear rely on.
bool DebugSession::Attach(std::string& error) {
    if (!client_.Start(kAnswerWait)) {
        const std::string messages = Messages();
        error = messages.empty() ? "the DOS machine did not answer" : messages;
        return false;
    }
    const auto stop = client_.Request("?", kAnswerWait);
    lastStop_ = stop ? ParseStopReply(*stop) : std::nullopt;
    if (!lastStop_ || lastStop_->kind != StopReply::Kind::Stopped || !ReadRegisters()) {
        const std::string messages = Messages();
        error = messages.empty() ? "the program did not load" : messages;
        return false;
    }
    previous_ = registers_;
    programSegment_ = static_cast<uint16_t>(registers_.word[i386_register::kCs]);
    return true;
}

// previous_ keeps the registers of the stop before, and registers_ receives the new ones.
bool DebugSession::ReadRegisters() {
    const auto reply = client_.Request("g", kAnswerWait);
    const auto registers = reply ? ParseI386Registers(*reply) : std::nullopt;
    if (!registers) return false;
    previous_ = registers_;
    registers_ = *registers;
    return true;
}

// While CS differs from the segment the program was loaded into, there is no program offset.
std::optional<uint32_t> DebugSession::ProgramOffset() const {
    if (registers_.word[i386_register::kCs] != programSegment_) return std::nullopt;
    return registers_.word[i386_register::kEip];
}

// The request is only sent here; the stop that answers it is picked up later by TakeStop, called
// from Poll.
bool DebugSession::Resume(std::string_view how) {
    if (state_ != DebugState::Stopped || !client_.Resume(how)) return false;
    state_ = DebugState::Running;
    return true;
}

bool DebugSession::StepInto() { return Resume("s"); }

// The address is real-mode: CS 0x1000 with EIP 0x0100 gives 0x10100. A short read leaves the rest
// of code zero. When the bytes cannot be read, or StepOverLength gives no length, a single step is
// taken instead; otherwise the run goes to the byte after the instruction.
bool DebugSession::StepOver() {
    if (state_ != DebugState::Stopped) return false;
    const uint32_t here = registers_.word[i386_register::kCs] * 16 + registers_.word[i386_register::kEip];
    const auto bytes = ReadMemory(here, kMaxInstructionLength);
    std::array<uint8_t, kMaxInstructionLength> code{};
    if (bytes) std::copy_n(bytes->begin(), std::min(bytes->size(), code.size()), code.begin());
    const auto length = bytes ? StepOverLength(code) : std::nullopt;
    if (!length) return StepInto();
    return RunToLinear(here + *length);
}

bool DebugSession::RunTo(uint32_t offset) { return RunToLinear(Linear(offset)); }

// A breakpoint inserted here is remembered in temporary_, and TakeStop removes it at the next
// stop, whether the run reached it or stopped elsewhere.
bool DebugSession::RunToLinear(uint32_t linear) {
    if (state_ != DebugState::Stopped) return false;
    // A breakpoint of the user's there already stops the run.
    if (!breakpoints_.contains(linear)) {
        if (!InsertBreakpoint(linear, true)) return false;
        temporary_ = linear;
    }
    return Continue();
}

bool DebugSession::Continue() { return Resume("c"); }

// The stop caused by the interrupt arrives later through Poll.
bool DebugSession::Interrupt() { return state_ == DebugState::Running && client_.Interrupt(); }

// No exit status is recorded for a session ended this way.
void DebugSession::End() {
    if (state_ == DebugState::Ended) return;
    // "k" needs no answer; the kill makes sure.
    client_.Resume("k");
    machine_.Kill();
    Ended(std::nullopt);
}

// Clearing temporary_ does not ask the machine to remove the breakpoint.
void DebugSession::Ended(std::optional<int> status) {
    state_ = DebugState::Ended;
    exitStatus_ = status;
    temporary_.reset();
}

// Returns true when this call saw the program stop or end. Each turn drains the screen pipe, takes
// any stop, and otherwise sleeps in poll until data comes or the deadline passes. The remaining
// time is rounded up, so 0.3 ms left waits 1 ms instead of 0.
bool DebugSession::Poll(Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        screen_.Take();
        // Stopped, the machine sends nothing more: its frames came before
        // the stop's reply.
        if (state_ != DebugState::Running) return false;
        if (TakeStop()) {
            screen_.Take();
            return true;
        }
        const auto left = std::chrono::ceil<Milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        WaitForMachine(left);
    }
}

// poll only waits here; its result is ignored because Poll checks everything again. A screen
// descriptor below 0 is left out.
void DebugSession::WaitForMachine(Milliseconds timeout) const {
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    fds[count++] = {client_.Fd(), POLLIN, 0};
    if (screen_.Fd() >= 0) fds[count++] = {screen_.Fd(), POLLIN, 0};
    ::poll(fds.data(), count, static_cast<int>(timeout.count()));
}

// The wait of zero only takes a reply that has already arrived. When there is no reply, true is
// returned only if the connection has ended.
bool DebugSession::TakeStop() {
    const auto reply = client_.TakeReply(Milliseconds{0});
    if (!reply) {
        if (client_.Ended()) Ended(std::nullopt);
        return state_ == DebugState::Ended;
    }
    const auto stop = ParseStopReply(*reply);
    if (!stop) return false; // console output or the like: still running
    lastStop_ = stop;
    if (stop->kind == StopReply::Kind::Exited) {
        Ended(stop->value);
        return true;
    }
    if (stop->kind == StopReply::Kind::Killed) {
        // A killed program is given the status 128 plus the signal number, so signal 9 gives 137.
        Ended(128 + stop->value);
        return true;
    }
    state_ = DebugState::Stopped;
    // The temporary breakpoint is removed at any stop; if that removal fails, it is forgotten
    // anyway.
    if (temporary_) {
        InsertBreakpoint(*temporary_, false);
        temporary_.reset();
    }
    // Without registers the session cannot go on, so it is ended.
    if (!ReadRegisters()) End();
    return true;
}

// Z0 inserts and z0 removes a software breakpoint of kind 1 at the linear address.
bool DebugSession::InsertBreakpoint(uint32_t linear, bool insert) {
    const std::string packet = std::string(insert ? "Z0," : "z0,") + Hex(linear) + ",1";
    const auto reply = client_.Request(packet, kAnswerWait);
    return reply && *reply == kOk;
}

// A breakpoint that is already set succeeds without a request. If it sits where a run-to
// breakpoint waits, it becomes the user's, and the next stop keeps it.
bool DebugSession::SetBreakpoint(uint32_t offset) {
    const uint32_t linear = Linear(offset);
    if (breakpoints_.contains(linear)) return true;
    if (state_ == DebugState::Running || !InsertBreakpoint(linear, true)) return false;
    if (temporary_ == linear) temporary_.reset(); // now the user's, kept at the stop
    breakpoints_.insert(linear);
    return true;
}

// Clearing an address with no breakpoint succeeds without a request.
bool DebugSession::ClearBreakpoint(uint32_t offset) {
    const uint32_t linear = Linear(offset);
    if (!breakpoints_.contains(linear)) return true;
    if (state_ == DebugState::Running || !InsertBreakpoint(linear, false)) return false;
    breakpoints_.erase(linear);
    return true;
}

// The reply is hex bytes, or starts with "E" on failure.
std::optional<std::vector<uint8_t>> DebugSession::ReadMemory(uint32_t linear, uint32_t size) {
    if (state_ != DebugState::Stopped) return std::nullopt;
    const auto reply = client_.Request("m" + Hex(linear) + "," + Hex(size), kAnswerWait);
    if (!reply || reply->starts_with('E')) return std::nullopt;
    return ParseHexBytes(*reply);
}

bool DebugSession::WriteMemory(uint32_t linear, std::span<const uint8_t> bytes) {
    if (state_ != DebugState::Stopped) return false;
    const auto reply = client_.Request(
        "M" + Hex(linear) + "," + Hex(static_cast<uint32_t>(bytes.size())) + ":" + HexBytes(bytes), kAnswerWait);
    return reply && *reply == kOk;
}

// messageText_ grows with each call, so every call returns all messages received so far.
std::string DebugSession::Messages() {
    // What has come so far: the pipe does not block.
    (void)ReadAll(messages_.get(), messageText_);
    return messageText_;
}

} // namespace kestrel
