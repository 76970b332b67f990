// The console functions of INT 21h (01h to 0Ch) and INT 29h. Input comes
// through handle 0 and output goes through handle 1, so that redirection
// works; the console device itself is the keyboard and the display.

#include <array>

#include "dos/services/dos_kernel.hpp"

namespace kestrel::dos {

namespace {

// ASCII ETX, the character Ctrl+C types.
constexpr uint8_t kCtrlC = 0x03;
// ^Z, given once as the end of redirected input.
constexpr uint8_t kEndOfFile = 0x1A;
// The INT 23h vector RaiseBreak enters.
constexpr uint8_t kCtrlCVector = 0x23;

} // namespace

// Reports whether a read from handle 0 would get something now; for the console this includes a
// scan code left over from an extended key.
bool DosKernel::InputAvailable() {
    const auto input = handles_.Get(0);
    if (!input) {
        return false;
    }
    switch (input->Kind()) {
    case OpenFileKind::Console: return pendingScanCode_.has_value() || keyboard_.Peek().has_value();
    case OpenFileKind::Stream: return input_.Peek().has_value();
    // Handles of other kinds always count as ready, since a read from them never waits.
    default: return true;
    }
}

// Takes one byte from handle 0, without echo or ^Z handling. A read returned with its state
// untouched means nothing has arrived yet; Ended means nothing ever will.
DosKernel::ConsoleRead DosKernel::ReadStandardInputKey(bool checkBreak) {
    ConsoleRead read;
    const auto input = handles_.Get(0);
    if (!input || input->Kind() == OpenFileKind::Null) {
        read.state = ReadState::Ended;
        return read;
    }
    // A pending break wins before any key is consumed, so the key stays for later.
    if (checkBreak && breakPending_) {
        read.state = ReadState::Break;
        return read;
    }
    switch (input->Kind()) {
    case OpenFileKind::Console: {
        const auto key = keyboard_.Take();
        if (!key) {
            if (keyboard_.InputEnded()) {
                read.state = ReadState::Ended;
            }
            return read;
        }
        // A zero word marks Ctrl+Break; it ends the read only when breaks are checked, otherwise
        // it comes through as character 0 with scan code 0.
        if (*key == 0x0000 && checkBreak) {
            read.state = ReadState::Break; // what Ctrl+Break leaves in the buffer
            return read;
        }
        read.state = ReadState::Ready;
        read.character = static_cast<uint8_t>(*key);
        read.scanCode = static_cast<uint8_t>(*key >> 8);
        break;
    }
    case OpenFileKind::Stream: {
        std::array<uint8_t, 1> byte{};
        const InputRead got = input_.Read(byte);
        if (got.count == 0) {
            if (got.endOfInput) {
                read.state = ReadState::Ended;
            }
            return read;
        }
        read.state = ReadState::Ready;
        read.character = byte[0];
        break;
    }
    default: {
        std::array<uint8_t, 1> byte{};
        const auto got = input->Read(byte);
        if (!got.Ok() || got.Value() == 0) {
            read.state = ReadState::Ended;
            return read;
        }
        read.state = ReadState::Ready;
        read.character = byte[0];
        break;
    }
    }
    // Kept for ReadLineKey, which drops the LF that follows a CR.
    lastKeyWasReturn_ = read.character == '\r';
    // The character is taken and recorded before it becomes a break, so Ctrl+C never reaches the
    // caller as data when breaks are checked.
    if (checkBreak && read.character == kCtrlC) {
        read.state = ReadState::Break;
    }
    return read;
}

// One key of a buffered line, treating CR, LF and CR LF alike as one Enter.
DosKernel::ConsoleRead DosKernel::ReadLineKey() {
    const bool afterReturn = lastKeyWasReturn_;
    ConsoleRead read = ReadStandardInputKey(true);
    // The flag was sampled before the read, because the read overwrites it.
    if (read.state == ReadState::Ready && read.character == '\n' && afterReturn) {
        read = ReadStandardInputKey(true); // CR LF ends one line, not two
    }
    if (read.state == ReadState::Ready && read.character == '\n') {
        read.character = '\r'; // a line feed alone ends a line too
    }
    return read;
}

// Waiting would never end, so the program is stopped with exit code FFh.
HostCallStatus DosKernel::InputHasEnded() {
    Terminate(ExitKind::Fault, 0xFF, "the program waited for input after its input had ended");
    return HostCallStatus::Exit;
}

// Single-character reads (01h, 06h, 07h, 08h): adds DOS's two-step delivery of extended keys and
// the one-time ^Z at end of input.
DosKernel::ConsoleRead DosKernel::ReadStandardInputCharacter(bool checkBreak) {
    // The scan code left by the previous call comes first, without a break check or a new read.
    if (pendingScanCode_) {
        ConsoleRead read;
        read.state = ReadState::Ready;
        read.character = *pendingScanCode_;
        pendingScanCode_.reset();
        return read;
    }
    ConsoleRead read = ReadStandardInputKey(checkBreak);
    // After that one ^Z, later reads return Ended and the caller stops the program.
    if (read.state == ReadState::Ended && !endOfInputGiven_) {
        // DOS marks the end of redirected input with ^Z, once; a program
        // that reads on after that waits for good.
        endOfInputGiven_ = true;
        read.state = ReadState::Ready;
        read.character = kEndOfFile;
    }
    if (read.state == ReadState::Ready && read.character == 0 && read.scanCode != 0) {
        // A key without a character: 0 now, its scan code at the next call.
        pendingScanCode_ = read.scanCode;
    }
    return read;
}

// Checks for a break without waiting. On console input a Ctrl+C at the head of the keyboard buffer
// is taken out so it is not read later as a character.
bool DosKernel::BreakRequested() {
    if (breakPending_) {
        return true;
    }
    const auto input = handles_.Get(0);
    if (input && input->Kind() == OpenFileKind::Console) {
        const auto key = keyboard_.Peek();
        if (key && (*key & 0xFF) == kCtrlC) {
            keyboard_.Take();
            return true;
        }
    }
    return false;
}

// Echoes ^C, ends any line being edited and enters the program's INT 23h handler. The pending
// break and any half-delivered extended key are dropped first.
HostCallStatus DosKernel::RaiseBreak(InterruptFrame& frame) {
    breakPending_ = false;
    pendingScanCode_.reset();
    lineEditor_.Finish();
    WriteConsoleText("^C\r\n");
    // Back in the caller, at its INT 21h if that is how it called, so that the
    // call starts over if the program's Ctrl+C handler returns.
    frame.Unwind();
    Registers& regs = frame.Regs();
    // INT 21h is the two bytes CD 21, so the call site is two bytes before the return address;
    // other ways of reaching here keep IP as it is.
    const uint16_t callSite = static_cast<uint16_t>(regs.ip - 2);
    if (memory_.Read8(regs.segment[CS], callSite) == 0xCD &&
        memory_.Read8(regs.segment[CS], static_cast<uint16_t>(callSite + 1)) == 0x21) {
        regs.ip = callSite;
    }
    cpu_.Interrupt(kCtrlCVector);
    return HostCallStatus::Done;
}

// Writes to the screen when standard output is a terminal, else passes the byte through unchanged,
// tabs included.
void DosKernel::WriteConsole(uint8_t character) {
    if (!console_.IsTerminal(StandardStream::Output)) {
        console_.WriteStream(StandardStream::Output, std::span<const uint8_t>(&character, 1));
        return;
    }
    if (character == '\t') {
        // The console device expands tabs to the next multiple of eight.
        const uint8_t column = screen_.Cursor(screen_.ActivePage()).column;
        // At column 5 this writes three spaces and ends at column 8; at column 8 it writes eight,
        // since the count is taken modulo 8.
        for (unsigned i = column % 8; i < 8; ++i) {
            display_.WriteText(' ');
        }
        return;
    }
    display_.WriteText(character);
}

void DosKernel::WriteConsoleText(std::string_view text) {
    for (char ch : text) {
        WriteConsole(static_cast<uint8_t>(ch));
    }
}

// Routes a byte by the kind of handle 1; a closed handle 1 drops the output.
void DosKernel::WriteStandardOutput(uint8_t character) {
    const auto output = handles_.Get(1);
    if (!output) {
        return;
    }
    switch (output->Kind()) {
    case OpenFileKind::Console: WriteConsole(character); break;
    case OpenFileKind::Stream: console_.WriteStream(output->StreamId(), std::span<const uint8_t>(&character, 1)); break;
    case OpenFileKind::File: output->Write(std::span<const uint8_t>(&character, 1)); break;
    case OpenFileKind::Null: break;
    }
}

// 01h, 07h and 08h: the two flags pick echo and break checking; Blocked makes the caller retry the
// call later.
HostCallStatus DosKernel::CharacterInput(InterruptFrame& frame, bool echo, bool checkBreak) {
    const ConsoleRead read = ReadStandardInputCharacter(checkBreak);
    switch (read.state) {
    case ReadState::Waiting: return HostCallStatus::Blocked;
    case ReadState::Break: return RaiseBreak(frame);
    case ReadState::Ended: return InputHasEnded();
    case ReadState::Ready: break;
    }
    if (echo) {
        WriteStandardOutput(read.character);
    }
    frame.Regs().SetByte(AL, read.character);
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::DirectConsole(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    // DL FFh asks for input; any other value is written out.
    if (regs.Byte(DL) != 0xFF) {
        WriteStandardOutput(regs.Byte(DL));
        return HostCallStatus::Done;
    }
    const ConsoleRead read = ReadStandardInputCharacter(false);
    // Zero flag set with AL 0 means no character, both when none is typed yet and when input has
    // ended.
    if (read.state != ReadState::Ready) { // no key, or none ever again
        regs.SetByte(AL, 0);
        frame.SetZero(true);
        return HostCallStatus::Done;
    }
    regs.SetByte(AL, read.character);
    frame.SetZero(false);
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::PrintString(InterruptFrame& frame) {
    // The break is checked once, before any output.
    if (BreakRequested()) {
        return RaiseBreak(frame);
    }
    Registers& regs = frame.Regs();
    uint16_t offset = regs.word[DX];
    // The limit and the 16-bit offset stop a string without '$' after one full pass around the
    // segment.
    for (unsigned count = 0; count < 0x10000; ++count) {
        const uint8_t ch = memory_.Read8(regs.segment[DS], offset++);
        if (ch == '$') {
            break;
        }
        WriteStandardOutput(ch);
    }
    regs.SetByte(AL, '$'); // DOS leaves the terminator in AL
    return HostCallStatus::Done;
}

// The buffer at DS:DX holds its capacity in byte 0; the count goes in byte 1 and the text from
// byte 2, ended by CR, which the count leaves out.
HostCallStatus DosKernel::BufferedInput(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint16_t segment = regs.segment[DS];
    const uint16_t offset = regs.word[DX];
    const uint8_t size = memory_.Read8(segment, offset);
    // A zero capacity has no room even for the CR, so nothing is read.
    if (size == 0) {
        return HostCallStatus::Done;
    }
    // The editor outlives Blocked and Yield returns, so a resumed call goes on with the same line;
    // capacity minus one leaves room for the CR.
    if (!lineEditor_.Active()) {
        lineEditor_.Start(static_cast<uint8_t>(size - 1), screen_.Cursor(screen_.ActivePage()).column);
    }
    // At most kKeysPerCall keys per call; then Yield lets the machine run before the call
    // continues.
    for (int taken = 0; taken < kKeysPerCall; ++taken) {
        const ConsoleRead read = ReadLineKey();
        if (read.state == ReadState::Waiting) {
            return HostCallStatus::Blocked;
        }
        if (read.state == ReadState::Break) {
            return RaiseBreak(frame);
        }
        // Input that ends on an empty line stops the program; with text typed, the line is ended
        // instead.
        if (read.state == ReadState::Ended && lineEditor_.Text().empty()) {
            lineEditor_.Finish();
            return InputHasEnded();
        }
        // A redirected input that ends within a line ends the line too.
        const uint8_t character = read.state == ReadState::Ended ? '\r' : read.character;
        if (read.character == 0 && read.scanCode != 0) {
            continue; // editing keys of the DOS template are not provided
        }
        std::string echo;
        const LineEditor::Step step = lineEditor_.Feed(character, echo);
        WriteConsoleText(echo);
        if (step == LineEditor::Step::Done) {
            const std::string& text = lineEditor_.Text();
            // The length fits the count byte because the editor was limited to capacity minus one.
            memory_.Write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(text.size()));
            memory_.WriteString(segment, static_cast<uint16_t>(offset + 2), text, false);
            memory_.Write8(segment, static_cast<uint16_t>(offset + 2 + text.size()), '\r');
            return HostCallStatus::Done;
        }
    }
    // The line is not finished; the call is resumed to take more keys.
    return HostCallStatus::Yield;
}

// 0Bh: AL FFh when a character is ready, 00h when not, after a break check that may raise INT 23h.
HostCallStatus DosKernel::InputStatus(InterruptFrame& frame) {
    if (BreakRequested()) {
        return RaiseBreak(frame);
    }
    frame.Regs().SetByte(AL, InputAvailable() ? 0xFF : 0x00);
    return HostCallStatus::Done;
}

// 0Ch. The flush runs only on the first entry; a call resumed after blocking skips it so keys
// typed while it waited are kept.
HostCallStatus DosKernel::FlushAndInput(InterruptFrame& frame, bool resuming) {
    Registers& regs = frame.Regs();
    if (!resuming) {
        pendingScanCode_.reset();
        const auto input = handles_.Get(0);
        // Only a keyboard read by a terminal is flushed; redirected input keeps every byte.
        if (input && input->Kind() == OpenFileKind::Console && console_.IsTerminal(StandardStream::Input)) {
            while (keyboard_.Take()) {}
        }
    }
    // Any other AL value only flushes and returns.
    switch (regs.Byte(AL)) {
    case 0x01: return CharacterInput(frame, true, true);
    case 0x06: return DirectConsole(frame);
    case 0x07: return CharacterInput(frame, false, false);
    case 0x08: return CharacterInput(frame, false, true);
    case 0x0A: return BufferedInput(frame);
    default: return HostCallStatus::Done;
    }
}

// INT 29h writes to the console device directly, ignoring where handle 1 points.
HostCallStatus DosKernel::ServiceFastOutput(InterruptFrame& frame) {
    WriteConsole(frame.Regs().Byte(AL));
    return HostCallStatus::Done;
}

} // namespace kestrel::dos
