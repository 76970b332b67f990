// INT 21h dispatch, and the functions on date, time, vectors, version,
// memory and termination.

#include "dos/services/dos_kernel.hpp"

#include "sys/clock.hpp"

namespace kestrel::dos {

// The arena manages the memory blocks from segment kFirstMcb up to kMemoryEnd, and the kernel
// keeps references to every device it is given, so each of them must outlive it.
DosKernel::DosKernel(Memory& memory, Cpu& cpu, HostConsole& console, StandardInput& input, KeyboardBios& keyboard,
                     Display& display, TextScreen& screen, DosFileSystem& files)
    : memory_(memory), cpu_(cpu), console_(console), input_(input), keyboard_(keyboard), display_(display),
      screen_(screen), files_(files), arena_(memory, kFirstMcb, kMemoryEnd) {}

// Resets the state that belongs to one program. The DTA goes back to PSP:80h, a recorded exit is
// cleared so that Terminate records afresh, and every handle is closed before the five standard
// ones are set, so nothing carries over from the program before.
void DosKernel::StartProgram(uint16_t psp) {
    psp_ = psp;
    dtaSegment_ = psp;
    dtaOffset_ = 0x80;
    exit_.reset();
    handles_.CloseAll();
    // A standard stream that is a terminal becomes the console device, which reads line-edited
    // input and echoes it. A redirected stream is passed through as a raw stream and bypasses the
    // console.
    auto standard = [&](StandardStream stream) {
        return console_.IsTerminal(stream) ? OpenFile::Console() : OpenFile::Stream(stream);
    };
    handles_.Set(0, standard(StandardStream::Input));
    handles_.Set(1, standard(StandardStream::Output));
    handles_.Set(2, standard(StandardStream::Error));
    // Handles 3 and 4 read as zero bytes and discard what is written to them, as ReadFile and
    // WriteFile treat the null device.
    handles_.Set(3, OpenFile::Null()); // AUX
    handles_.Set(4, OpenFile::Null()); // PRN
}

// Only the first call counts. A later break or fault keeps the first kind and code, and the
// handles are closed once.
void DosKernel::Terminate(ExitKind kind, uint8_t code, std::string message) {
    if (!exit_) {
        exit_ = ProgramExit{kind, code, std::move(message)};
        handles_.CloseAll();
    }
}

// DOS's error convention: the code goes in AX with carry set. The call still returns Done, so the
// program carries on after its INT 21h and checks the carry.
HostCallStatus DosKernel::Fail(InterruptFrame& frame, DosError error) {
    frame.Regs().word[AX] = static_cast<uint16_t>(error);
    frame.SetCarry(true);
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::Succeed(InterruptFrame& frame) {
    frame.SetCarry(false);
    return HostCallStatus::Done;
}

std::string DosKernel::ReadPath(uint16_t segment, uint16_t offset) const {
    // One character more than DOS takes, so that a longer path is refused.
    return memory_.ReadString(segment, offset, 0, kMaxDosPath + 1);
}

// A call that returns Blocked or Yield is run again by the machine with the same AH.
// blockedFunction_ marks that rerun as resuming, so the break check made on the first entry is not
// repeated on each retry.
HostCallStatus DosKernel::ServiceDos(InterruptFrame& frame) {
    const uint8_t function = frame.Regs().Byte(AH);
    // Only AH is compared, so a different function issued meanwhile counts as a fresh call.
    const bool resuming = blockedFunction_ == function;
    if (breakChecking_ && !resuming && BreakRequested()) {
        return RaiseBreak(frame);
    }
    const HostCallStatus status = Dispatch(frame, function, resuming);
    const bool again = status == HostCallStatus::Blocked || status == HostCallStatus::Yield;
    blockedFunction_ = again ? std::optional<uint8_t>(function) : std::nullopt;
    // Any function that ended the program turns its status into Exit, including a RaiseBreak that
    // terminated it.
    return exit_ ? HostCallStatus::Exit : status;
}

// One case per AH value. A function with no case gets AL=00h and its carry is left untouched.
HostCallStatus DosKernel::Dispatch(InterruptFrame& frame, uint8_t function, bool resuming) {
    Registers& regs = frame.Regs();
    switch (function) {
    case 0x00: Terminate(ExitKind::Normal, 0); return HostCallStatus::Exit;
    case 0x01: return CharacterInput(frame, true, true);
    // Character output checks for a break whether or not BREAK checking is on.
    case 0x02:
        if (BreakRequested()) {
            return RaiseBreak(frame);
        }
        WriteStandardOutput(regs.Byte(DL));
        return HostCallStatus::Done;
    case 0x06: return DirectConsole(frame);
    case 0x07: return CharacterInput(frame, false, false);
    case 0x08: return CharacterInput(frame, false, true);
    case 0x09: return PrintString(frame);
    case 0x0A: return BufferedInput(frame);
    case 0x0B: return InputStatus(frame);
    case 0x0C: return FlushAndInput(frame, resuming);
    case 0x0D: return HostCallStatus::Done; // disk reset: nothing is cached
    case 0x0E:
        regs.SetByte(AL, 3); // drives A: to C:, of which only C: exists
        return HostCallStatus::Done;
    // Current drive, counted from 0 for A:, so 2 is C:.
    case 0x19: regs.SetByte(AL, 2); return HostCallStatus::Done;
    // Sets the address that 2Fh later hands back.
    case 0x1A:
        dtaSegment_ = regs.segment[DS];
        dtaOffset_ = regs.word[DX];
        return HostCallStatus::Done;
    case 0x25: return SetVector(frame);
    case 0x2A: return GetDate(frame);
    case 0x2C: return GetTime(frame);
    case 0x2E: verify_ = regs.Byte(AL) != 0; return HostCallStatus::Done;
    case 0x2F:
        regs.segment[ES] = dtaSegment_;
        regs.word[BX] = dtaOffset_;
        return HostCallStatus::Done;
    case 0x30: return Version(frame);
    // Stay-resident ends the program the same way as 4Ch, with AL as its return code.
    case 0x31: Terminate(ExitKind::Normal, regs.Byte(AL)); return HostCallStatus::Exit;
    case 0x33: return BreakCheck(frame);
    case 0x35: return GetVector(frame);
    case 0x36: return FreeSpace(frame);
    case 0x39: return MakeDirectory(frame);
    case 0x3A: return RemoveDirectory(frame);
    case 0x3B: return ChangeDirectory(frame);
    case 0x3C: return CreateFile(frame);
    case 0x3D: return OpenExistingFile(frame);
    case 0x3E: return CloseFile(frame);
    case 0x3F: return ReadFile(frame);
    case 0x40: return WriteFile(frame);
    case 0x41: return DeleteFile(frame);
    case 0x42: return SeekFile(frame);
    case 0x43: return FileAttributes(frame);
    case 0x44: return DeviceControl(frame);
    case 0x45: return DuplicateHandle(frame);
    case 0x46: return ForceDuplicateHandle(frame);
    case 0x47: return CurrentDirectory(frame);
    case 0x48: return AllocateMemory(frame);
    case 0x49: return FreeMemory(frame);
    case 0x4A: return ResizeMemory(frame);
    case 0x4C: Terminate(ExitKind::Normal, regs.Byte(AL)); return HostCallStatus::Exit;
    case 0x4D: regs.word[AX] = 0; return Succeed(frame); // no child has run
    case 0x4E: return FindFirst(frame);
    case 0x4F: return FindNext(frame);
    case 0x51:
    // 51h and 62h both return the current PSP segment.
    case 0x62: regs.word[BX] = psp_; return HostCallStatus::Done;
    case 0x54: regs.SetByte(AL, verify_ ? 1 : 0); return HostCallStatus::Done;
    case 0x56: return RenameFile(frame);
    case 0x57: return FileDateTime(frame);
    case 0x29: return ParseFileName(frame);
    default:
        regs.SetByte(AL, 0x00); // what DOS answers to a function it does not have
        return HostCallStatus::Done;
    }
}

// On entry SS:SP holds the far return IP, SS:SP+2 the PSP segment pushed by the far call, and
// SS:SP+4 the program's near return. For example, with SP=FFF8h the segment comes from FFFAh, the
// return IP from FFFCh, and SP ends at FFFEh.
HostCallStatus DosKernel::ServiceCpmCall(InterruptFrame& frame) {
    // CALL 5: the function is in CL. The far call from PSP:5 sits on top of
    // the program's near call; both return straight to the program.
    Registers& regs = frame.Regs();
    const uint16_t pspSegment = memory_.Read16(regs.segment[SS], static_cast<uint16_t>(regs.word[SP] + 2));
    // Drops the far return frame; its CS has been saved in pspSegment.
    regs.word[SP] = static_cast<uint16_t>(regs.word[SP] + 4);
    const uint8_t function = regs.Byte(CL);
    HostCallStatus status = HostCallStatus::Done;
    switch (function) {
    case 0x00:
        Terminate(ExitKind::Normal, 0);
        status = HostCallStatus::Exit;
        break;
    case 0x01: {
        const ConsoleRead read = ReadStandardInputCharacter(false);
        // Redirected input that has ended ends the program rather than letting it wait for good. A
        // ready character is echoed and returned in AL.
        if (read.state == ReadState::Ended) {
            status = InputHasEnded();
        } else if (read.state == ReadState::Ready) {
            WriteStandardOutput(read.character);
            regs.SetByte(AL, read.character);
        }
        break;
    }
    case 0x02: WriteStandardOutput(regs.Byte(DL)); break;
    case 0x09: {
        uint16_t offset = regs.word[DX];
        // The string ends at '$'. The count caps it at 64 KiB, so a string with no '$' stops once
        // the 16-bit offset has wrapped all the way round its segment.
        for (int count = 0; count < 0x10000; ++count) {
            const uint8_t ch = memory_.Read8(regs.segment[DS], offset++);
            if (ch == '$') {
                break;
            }
            WriteStandardOutput(ch);
        }
        break;
    }
    default: regs.SetByte(AL, 0); break;
    }
    // Pops the program's near return and takes CS from the far frame, so control resumes right
    // after the program's CALL 5.
    regs.ip = memory_.Read16(regs.segment[SS], regs.word[SP]);
    regs.word[SP] = static_cast<uint16_t>(regs.word[SP] + 2);
    regs.segment[CS] = pspSegment;
    return exit_ ? HostCallStatus::Exit : status;
}

HostCallStatus DosKernel::GetDate(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const CalendarDate today = kestrel::GetDate();
    regs.word[CX] = static_cast<uint16_t>(today.year);
    regs.SetByte(DH, static_cast<uint8_t>(today.month));
    regs.SetByte(DL, static_cast<uint8_t>(today.day));
    regs.SetByte(AL, static_cast<uint8_t>(today.dayOfWeek));
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::GetTime(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const TimeOfDay now = kestrel::GetTime();
    regs.SetByte(CH, static_cast<uint8_t>(now.hour));
    regs.SetByte(CL, static_cast<uint8_t>(now.minute));
    regs.SetByte(DH, static_cast<uint8_t>(now.second));
    regs.SetByte(DL, static_cast<uint8_t>(now.hundredths));
    return HostCallStatus::Done;
}

// The vector table is at 0000:0000, four bytes per entry, offset first and then segment. For
// example, AL=21h gives entry 84h: the offset goes to 0:84h and the segment to 0:86h. The largest
// entry, 3FCh, still fits in 16 bits.
HostCallStatus DosKernel::SetVector(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint16_t entry = static_cast<uint16_t>(regs.Byte(AL) * 4);
    memory_.Write16(0, entry, regs.word[DX]);
    memory_.Write16(0, static_cast<uint16_t>(entry + 2), regs.segment[DS]);
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::GetVector(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint16_t entry = static_cast<uint16_t>(regs.Byte(AL) * 4);
    regs.word[BX] = memory_.Read16(0, entry);
    regs.segment[ES] = memory_.Read16(0, static_cast<uint16_t>(entry + 2));
    return HostCallStatus::Done;
}

HostCallStatus DosKernel::Version(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    regs.word[AX] = 0x0005; // DOS 5.0: AL major, AH minor
    regs.word[BX] = 0x0000; // OEM: IBM
    regs.word[CX] = 0x0000;
    return HostCallStatus::Done;
}

// AL selects: 00h get the break setting, 01h set it, 05h boot drive (counted from 1, so 3 is C:),
// 06h true version, with BL=5 as the major and BH=0 as the minor. Any other value gets AL=FFh.
HostCallStatus DosKernel::BreakCheck(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    switch (regs.Byte(AL)) {
    case 0x00: regs.SetByte(DL, breakChecking_ ? 1 : 0); break;
    case 0x01: breakChecking_ = regs.Byte(DL) != 0; break;
    case 0x05: regs.SetByte(DL, 3); break; // booted from C:
    case 0x06:
        regs.word[BX] = 0x0005;
        regs.word[DX] = 0x0000;
        break;
    default: regs.SetByte(AL, 0xFF); break;
    }
    return HostCallStatus::Done;
}

// BX is the size in paragraphs and the block is owned by the current PSP. On failure BX gets the
// largest free block, so the program can retry with that size.
HostCallStatus DosKernel::AllocateMemory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto segment = arena_.Allocate(regs.word[BX], psp_);
    if (!segment.Ok()) {
        regs.word[BX] = arena_.LargestFree();
        return Fail(frame, segment.Error());
    }
    regs.word[AX] = segment.Value();
    return Succeed(frame);
}

HostCallStatus DosKernel::FreeMemory(InterruptFrame& frame) {
    const DosError error = arena_.Free(frame.Regs().segment[ES]);
    return error == DosError::None ? Succeed(frame) : Fail(frame, error);
}

// On failure BX gets the largest size this block could reach.
HostCallStatus DosKernel::ResizeMemory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint16_t segment = regs.segment[ES];
    const DosError error = arena_.Resize(segment, regs.word[BX]);
    if (error != DosError::None) {
        regs.word[BX] = arena_.LargestFor(segment);
        return Fail(frame, error);
    }
    // For example, with the PSP at 1000h resized to BX=0200h, PSP:2 becomes 1200h.
    if (segment == psp_) {
        // The PSP's memory-top word follows the block, as DOS keeps it.
        memory_.Write16(psp_, 2, static_cast<uint16_t>(psp_ + regs.word[BX]));
    }
    return Succeed(frame);
}

} // namespace kestrel::dos
