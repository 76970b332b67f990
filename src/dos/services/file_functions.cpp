// The handle functions of INT 21h: create, open, close, read, write, delete,
// seek, attributes, device information, duplicate, rename, date and time;
// and the parsing of a file name into an FCB.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "dos/files/fcb_name.hpp"
#include "dos/services/dos_kernel.hpp"

namespace kestrel::dos {

namespace {

// DOS attribute bits as 3Ch and 43h read them: 01h read-only, 10h directory, 20h archive.
constexpr uint16_t kReadOnly = 0x01;
constexpr uint16_t kDirectory = 0x10;
constexpr uint16_t kArchive = 0x20;

// The DOS read-only attribute is kept as the host's owner-write bit, and
// enforced here rather than by the host, which lets a privileged user write
// anyway.
bool IsReadOnly(const std::filesystem::path& hostPath) {
    // When stat fails the file counts as writable, so a path that does not exist is never refused
    // as read-only here.
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

} // namespace

// Only CON opens the console. Every other device name opens the null device.
std::shared_ptr<OpenFile> DosKernel::OpenDevice(const std::string& device) {
    return device == "CON" ? OpenFile::Console() : OpenFile::Null();
}

// A FileNotFound from Locate can only mean a missing directory on the way, since creating the file
// is the point of the call, so it is reported as PathNotFound.
HostCallStatus DosKernel::CreateFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error() == DosError::FileNotFound ? DosError::PathNotFound : location.Error());
    }
    const DosLocation& where = location.Value();
    std::shared_ptr<OpenFile> file;
    // A device name opens the device, and CX's attributes are not used.
    if (!where.device.empty()) {
        file = OpenDevice(where.device);
    } else {
        if (HasWildcards(where.name)) {
            return Fail(frame, DosError::PathNotFound);
        }
        // A directory, or an existing read-only file, is refused before anything is opened,
        // because CreateOrTruncate would otherwise cut the file to zero length.
        if (where.isDirectory || (where.exists && IsReadOnly(where.hostPath))) {
            return Fail(frame, DosError::AccessDenied);
        }
        auto created =
            OpenFile::Host(DosFileSystem::ResolvedPath(where), FileAccess::ReadWrite, CreateMode::CreateOrTruncate);
        if (!created.Ok()) {
            return Fail(frame, created.Error() == DosError::FileNotFound ? DosError::PathNotFound : created.Error());
        }
        file = std::move(created.Value());
        // The read-only bit is applied only after the file is open, so the handle returned keeps
        // read/write access.
        if ((regs.word[CX] & kReadOnly) != 0) {
            ::chmod(where.hostPath.c_str(), 0444); // the handle stays writable, as on DOS
        }
    }
    const auto handle = handles_.Add(std::move(file));
    if (!handle.Ok()) {
        return Fail(frame, handle.Error());
    }
    regs.word[AX] = handle.Value();
    return Succeed(frame);
}

// The low three bits of AL give the access mode: 0 read, 1 write, 2 read/write. Higher bits are
// ignored, so AL=42h opens read/write. FileAccess is cast straight from that number.
HostCallStatus DosKernel::OpenExistingFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t access = regs.Byte(AL) & 0x07;
    if (access > 2) {
        return Fail(frame, DosError::InvalidAccess);
    }
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error());
    }
    const DosLocation& where = location.Value();
    std::shared_ptr<OpenFile> file;
    if (!where.device.empty()) {
        file = OpenDevice(where.device);
    } else {
        if (!where.exists || HasWildcards(where.name)) {
            return Fail(frame, DosError::FileNotFound);
        }
        const auto fileAccess = static_cast<FileAccess>(access);
        // Read-only files are refused only when write access is asked for.
        if (where.isDirectory || (fileAccess != FileAccess::Read && IsReadOnly(where.hostPath))) {
            return Fail(frame, DosError::AccessDenied);
        }
        auto opened = OpenFile::Host(DosFileSystem::ResolvedPath(where), fileAccess, CreateMode::OpenExisting);
        if (!opened.Ok()) {
            return Fail(frame, opened.Error());
        }
        file = std::move(opened.Value());
    }
    const auto handle = handles_.Add(std::move(file));
    if (!handle.Ok()) {
        return Fail(frame, handle.Error());
    }
    regs.word[AX] = handle.Value();
    return Succeed(frame);
}

HostCallStatus DosKernel::CloseFile(InterruptFrame& frame) {
    const DosError error = handles_.Close(frame.Regs().word[BX]);
    return error == DosError::None ? Succeed(frame) : Fail(frame, error);
}

// The first read gathers a whole edited line, of up to 126 characters, into consoleLine_. Each
// call then hands out at most `count` bytes of it. For example, typing DIR and Enter gives
// "DIR\r\n"; a read of 3 returns DIR with AX=3, and the next read gets the CR LF.
HostCallStatus DosKernel::ReadConsoleLine(InterruptFrame& frame, std::size_t count) {
    Registers& regs = frame.Regs();
    if (consoleLine_.empty()) {
        // The console device reads a whole edited line, then hands it out.
        if (!lineEditor_.Active()) {
            // The editor stays active across Yield and Blocked returns, so it is started only once
            // per line and a rerun carries on with the same text.
            lineEditor_.Start(126, screen_.Cursor(screen_.ActivePage()).column);
        }
        // After kKeysPerCall keys the call yields and is run again. Waiting for a key returns
        // Blocked, so the call is also run again once input can arrive.
        for (int taken = 0; consoleLine_.empty(); ++taken) {
            if (taken == kKeysPerCall) {
                return HostCallStatus::Yield;
            }
            const ConsoleRead read = ReadLineKey();
            if (read.state == ReadState::Waiting) {
                return HostCallStatus::Blocked;
            }
            if (read.state == ReadState::Break) {
                return RaiseBreak(frame);
            }
            // A last line with no Enter is returned without CR LF. When nothing was typed, AX=0
            // tells the program it has reached end of file.
            if (read.state == ReadState::Ended) {
                // The end of the input: what was typed of a last line, then nothing.
                consoleLine_ = lineEditor_.Text();
                lineEditor_.Finish();
                if (consoleLine_.empty()) {
                    regs.word[AX] = 0;
                    return Succeed(frame);
                }
                break;
            }
            // Keys with only a scan code, such as the function keys, are ignored by the console
            // device.
            if (read.character == 0 && read.scanCode != 0) {
                continue;
            }
            std::string echo;
            // When the line is finished it is returned with CR LF, as the console device gives it,
            // and the cursor moves down one line.
            if (lineEditor_.Feed(read.character, echo) == LineEditor::Step::Done) {
                WriteConsoleText(echo);
                WriteConsole('\n');
                consoleLine_ = lineEditor_.Text() + "\r\n";
                break;
            }
            WriteConsoleText(echo);
        }
    }
    const std::size_t taken = std::min(count, consoleLine_.size());
    memory_.WriteString(regs.segment[DS], regs.word[DX], std::string_view(consoleLine_).substr(0, taken), false);
    consoleLine_.erase(0, taken);
    regs.word[AX] = static_cast<uint16_t>(taken);
    return Succeed(frame);
}

// Console handles read through the line editor and the null device reads zero bytes. Of the raw
// streams only standard input can be read; the others are refused.
HostCallStatus DosKernel::ReadFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto file = handles_.Get(regs.word[BX]);
    if (!file) {
        return Fail(frame, DosError::InvalidHandle);
    }
    const uint16_t count = regs.word[CX];
    switch (file->Kind()) {
    case OpenFileKind::Console: return ReadConsoleLine(frame, count);
    case OpenFileKind::Null: regs.word[AX] = 0; return Succeed(frame);
    case OpenFileKind::Stream: {
        if (file->StreamId() != StandardStream::Input) {
            return Fail(frame, DosError::AccessDenied);
        }
        std::vector<uint8_t> buffer(count);
        const InputRead read = input_.Read(buffer);
        // Zero bytes without end of input means nothing has arrived yet, so the call blocks and is
        // run again. A zero count, or input that has ended, returns at once, with AX=0 in the
        // second case.
        if (read.count == 0 && !read.endOfInput && count > 0) {
            return HostCallStatus::Blocked;
        }
        memory_.CopyIn(regs.segment[DS], regs.word[DX], std::span<const uint8_t>(buffer.data(), read.count));
        regs.word[AX] = static_cast<uint16_t>(read.count);
        return Succeed(frame);
    }
    case OpenFileKind::File: break;
    }
    // The buffer is sized to CX, but only the bytes actually read are copied into DS:DX.
    std::vector<uint8_t> buffer(count);
    const auto read = file->Read(buffer);
    if (!read.Ok()) {
        return Fail(frame, read.Error());
    }
    memory_.CopyIn(regs.segment[DS], regs.word[DX], std::span<const uint8_t>(buffer.data(), read.Value()));
    regs.word[AX] = static_cast<uint16_t>(read.Value());
    return Succeed(frame);
}

HostCallStatus DosKernel::WriteFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto file = handles_.Get(regs.word[BX]);
    if (!file) {
        return Fail(frame, DosError::InvalidHandle);
    }
    const uint16_t count = regs.word[CX];
    // The bytes are copied out of DS:DX before the switch, so every kind of handle writes the same
    // data.
    const std::vector<uint8_t> bytes = memory_.CopyOut(regs.segment[DS], regs.word[DX], count);
    switch (file->Kind()) {
    case OpenFileKind::Console:
        for (uint8_t byte : bytes) {
            WriteConsole(byte);
        }
        break;
    case OpenFileKind::Null: break;
    case OpenFileKind::Stream:
        // Writing to standard input is refused.
        if (file->StreamId() == StandardStream::Input) {
            return Fail(frame, DosError::AccessDenied);
        }
        console_.WriteStream(file->StreamId(), bytes);
        break;
    case OpenFileKind::File: {
        // A write of zero bytes truncates the file at the current position and reports AX=0
        // through the count below.
        if (count == 0) {
            const DosError error = file->TruncateHere();
            if (error != DosError::None) {
                return Fail(frame, error);
            }
            break;
        }
        const auto written = file->Write(bytes);
        if (!written.Ok()) {
            return Fail(frame, written.Error());
        }
        regs.word[AX] = static_cast<uint16_t>(written.Value());
        return Succeed(frame);
    }
    }
    // Devices and streams report every requested byte as written.
    regs.word[AX] = count;
    return Succeed(frame);
}

// The checks run in order. A device or directory is refused before existence is checked, and
// wildcards are not expanded. Read-only is enforced here because unlink depends on the directory's
// permissions, not on the file's own write bit.
HostCallStatus DosKernel::DeleteFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error());
    }
    const DosLocation& where = location.Value();
    if (!where.device.empty() || where.isDirectory) {
        return Fail(frame, DosError::AccessDenied);
    }
    if (!where.exists || HasWildcards(where.name)) {
        return Fail(frame, DosError::FileNotFound);
    }
    if (IsReadOnly(where.hostPath)) {
        return Fail(frame, DosError::AccessDenied);
    }
    if (::unlink(where.hostPath.c_str()) != 0) {
        // A host failure is mapped through DosErrorFromErrno.
        return Fail(frame, DosErrorFromErrno(errno, DosError::AccessDenied));
    }
    return Succeed(frame);
}

// AL picks the origin: 0 start, 1 current, 2 end. Handles other than files report position 0
// without moving.
HostCallStatus DosKernel::SeekFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto file = handles_.Get(regs.word[BX]);
    if (!file) {
        return Fail(frame, DosError::InvalidHandle);
    }
    const uint8_t origin = regs.Byte(AL);
    if (origin > 2) {
        return Fail(frame, DosError::InvalidFunction);
    }
    if (file->Kind() != OpenFileKind::File) {
        regs.word[AX] = 0;
        regs.word[DX] = 0;
        return Succeed(frame);
    }
    // CX:DX forms a signed 32-bit offset. For example, CX=FFFFh and DX=FFFFh from the end is -1,
    // one byte before the end.
    const auto offset = static_cast<int32_t>((uint32_t{regs.word[CX]} << 16) | regs.word[DX]);
    const int whence = origin == 0 ? SEEK_SET : (origin == 1 ? SEEK_CUR : SEEK_END);
    // From the start the offset is unsigned, as DOS reads it.
    const int64_t distance = origin == 0 ? int64_t{static_cast<uint32_t>(offset)} : int64_t{offset};
    const auto position = file->Seek(distance, whence);
    if (!position.Ok()) {
        return Fail(frame, position.Error());
    }
    // The new position comes back in DX:AX. For example, 12345h gives AX=2345h and DX=0001h.
    regs.word[AX] = static_cast<uint16_t>(position.Value());
    regs.word[DX] = static_cast<uint16_t>(position.Value() >> 16);
    return Succeed(frame);
}

// AL=00h reads the attributes: 10h for a directory, 20h otherwise, plus 01h when the owner-write
// bit is clear, returned in both CX and AX. AL=01h sets them.
HostCallStatus DosKernel::FileAttributes(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error());
    }
    const DosLocation& where = location.Value();
    if (!where.exists || HasWildcards(where.name) || !where.device.empty()) {
        return Fail(frame, DosError::FileNotFound);
    }
    struct stat info {};
    if (::stat(where.hostPath.c_str(), &info) != 0) {
        return Fail(frame, DosErrorFromErrno(errno, DosError::FileNotFound));
    }
    switch (regs.Byte(AL)) {
    case 0x00: {
        uint16_t attributes = where.isDirectory ? kDirectory : kArchive;
        if ((info.st_mode & S_IWUSR) == 0) {
            attributes |= kReadOnly;
        }
        regs.word[CX] = attributes;
        regs.word[AX] = attributes;
        return Succeed(frame);
    }
    case 0x01: {
        // Directories cannot be changed, and asking for the directory bit or the 08h bit is
        // refused.
        if (where.isDirectory || (regs.word[CX] & (kDirectory | 0x08)) != 0) {
            return Fail(frame, DosError::AccessDenied);
        }
        // Only the owner-write bit changes, and the other permission bits are kept. For example,
        // mode 0644 with CX=01h becomes 0444, and CX=00h gives 0644 back.
        const mode_t writable = (regs.word[CX] & kReadOnly) != 0 ? 0 : S_IWUSR;
        const mode_t mode = (info.st_mode & 07777 & ~S_IWUSR) | writable;
        if (::chmod(where.hostPath.c_str(), mode) != 0) {
            return Fail(frame, DosErrorFromErrno(errno, DosError::AccessDenied));
        }
        return Succeed(frame);
    }
    default: return Fail(frame, DosError::InvalidFunction);
    }
}

// A subfunction above 07h is refused before the handle is looked up, so it reports InvalidFunction
// even for a bad handle.
HostCallStatus DosKernel::DeviceControl(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t function = regs.Byte(AL);
    const auto file = handles_.Get(regs.word[BX]);
    if (function > 0x07) {
        return Fail(frame, DosError::InvalidFunction);
    }
    if (!file) {
        return Fail(frame, DosError::InvalidHandle);
    }
    switch (function) {
    case 0x00: {
        // Device information: character devices set bit 7.
        uint16_t info = 0x0002; // a file on drive C:
        if (file->Kind() == OpenFileKind::Console) {
            // Device information words for the console and the null device, with bit 7 set for
            // both.
            info = 0x80D3;
        } else if (file->Kind() == OpenFileKind::Null) {
            info = 0x8084;
        }
        regs.word[DX] = info;
        regs.word[AX] = info;
        return Succeed(frame);
    }
    // Setting device information is accepted and changes nothing.
    case 0x01: return Succeed(frame);
    case 0x06:
    // Input and output status report AL=FFh, ready, for every handle. Subfunctions 02h to 05h
    // fail.
    case 0x07: regs.SetByte(AL, 0xFF); return Succeed(frame);
    default: return Fail(frame, DosError::InvalidFunction);
    }
}

HostCallStatus DosKernel::DuplicateHandle(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto handle = handles_.Duplicate(regs.word[BX]);
    if (!handle.Ok()) {
        return Fail(frame, handle.Error());
    }
    regs.word[AX] = handle.Value();
    return Succeed(frame);
}

// Makes handle CX refer to the same open file as BX.
HostCallStatus DosKernel::ForceDuplicateHandle(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const DosError error = handles_.ForceDuplicate(regs.word[BX], regs.word[CX]);
    return error == DosError::None ? Succeed(frame) : Fail(frame, error);
}

// The source path is at DS:DX and the target at ES:DI. A target that does not exist is expected,
// so its FileNotFound from Locate is reported as PathNotFound.
HostCallStatus DosKernel::RenameFile(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto from = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!from.Ok()) {
        return Fail(frame, from.Error());
    }
    const auto to = files_.Locate(ReadPath(regs.segment[ES], regs.word[DI]));
    if (!to.Ok()) {
        return Fail(frame, to.Error() == DosError::FileNotFound ? DosError::PathNotFound : to.Error());
    }
    if (!from.Value().device.empty() || !to.Value().device.empty()) {
        return Fail(frame, DosError::AccessDenied);
    }
    if (!from.Value().exists || HasWildcards(from.Value().name)) {
        return Fail(frame, DosError::FileNotFound);
    }
    if (HasWildcards(to.Value().name)) {
        return Fail(frame, DosError::PathNotFound);
    }
    // An existing target is refused here because std::rename on the host would replace it.
    if (to.Value().exists) {
        return Fail(frame, DosError::AccessDenied);
    }
    if (std::rename(from.Value().hostPath.c_str(), to.Value().hostPath.c_str()) != 0) {
        return Fail(frame, DosErrorFromErrno(errno, DosError::AccessDenied));
    }
    return Succeed(frame);
}

// Handles other than files report time and date 0. Otherwise AL=00h gets the stamp, CX time and DX
// date, and AL=01h sets it from the same registers.
HostCallStatus DosKernel::FileDateTime(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto file = handles_.Get(regs.word[BX]);
    if (!file) {
        return Fail(frame, DosError::InvalidHandle);
    }
    if (file->Kind() != OpenFileKind::File) {
        regs.word[CX] = 0;
        regs.word[DX] = 0;
        return Succeed(frame);
    }
    switch (regs.Byte(AL)) {
    case 0x00: {
        const auto stamp = file->Stamp();
        if (!stamp.Ok()) {
            return Fail(frame, stamp.Error());
        }
        regs.word[CX] = stamp.Value().time;
        regs.word[DX] = stamp.Value().date;
        return Succeed(frame);
    }
    case 0x01: {
        const DosError error = file->SetStamp({regs.word[CX], regs.word[DX]});
        return error == DosError::None ? Succeed(frame) : Fail(frame, error);
    }
    default: return Fail(frame, DosError::InvalidFunction);
    }
}

// Reads up to 128 bytes of text from DS:SI, stopping at a NUL. The FCB at ES:DI is read in first,
// because ParseFcbName gets AL's flags together with the old fields, and the whole FCB is written
// back afterwards.
HostCallStatus DosKernel::ParseFileName(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    constexpr std::size_t kLongestText = 128;
    const std::string text = memory_.ReadString(regs.segment[DS], regs.word[SI], 0, kLongestText);
    std::string_view rest = text;
    FcbName fcb{};
    const std::vector<uint8_t> old = memory_.CopyOut(regs.segment[ES], regs.word[DI], fcb.size());
    std::copy(old.begin(), old.end(), fcb.begin());
    regs.SetByte(AL, ParseFcbName(rest, fcb, regs.Byte(AL)));
    memory_.CopyIn(regs.segment[ES], regs.word[DI], fcb);
    // SI moves past the characters the parser consumed. For example, if 9 were consumed, SI grows
    // by 9. AL holds the parser's status and the carry is left untouched.
    regs.word[SI] = static_cast<uint16_t>(regs.word[SI] + (text.size() - rest.size()));
    return HostCallStatus::Done;
}

} // namespace kestrel::dos
