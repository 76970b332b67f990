// Directories and directory searches of INT 21h: change, make and remove a
// directory, the current directory, free space, find first and find next.

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "dos/files/dos_name_pattern.hpp"
#include "dos/services/dos_kernel.hpp"

namespace kestrel::dos {

namespace fs = std::filesystem;

namespace {

// Directory entry attribute bits as DOS stores them in the DTA.
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
// At most this many searches are kept; past it, one entry is dropped before a new one is stored.
constexpr std::size_t kMaxSearches = 64;

// Offsets in the disk transfer area of a search.
constexpr uint16_t kDtaDrive = 0x00;
// The eleven-byte upper-case name pattern, padded with spaces.
constexpr uint16_t kDtaTemplate = 0x01;
constexpr uint16_t kDtaSearchAttributes = 0x0C;
// The word FindNext reads to find the search again.
constexpr uint16_t kDtaSearchId = 0x0D;
constexpr uint16_t kDtaAttributes = 0x15;
constexpr uint16_t kDtaTime = 0x16;
constexpr uint16_t kDtaDate = 0x18;
constexpr uint16_t kDtaSize = 0x1A;
// The NUL-ended 8.3 name, in a field of 13 bytes.
constexpr uint16_t kDtaName = 0x1E;

} // namespace

HostCallStatus DosKernel::ChangeDirectory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const DosError error = files_.ChangeDirectory(ReadPath(regs.segment[DS], regs.word[DX]));
    return error == DosError::None ? Succeed(frame) : Fail(frame, error);
}

// A missing parent is reported as path not found, as DOS does for this call.
HostCallStatus DosKernel::MakeDirectory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error() == DosError::FileNotFound ? DosError::PathNotFound : location.Error());
    }
    const DosLocation& where = location.Value();
    // An existing name or a device name cannot become a directory.
    if (where.exists || !where.device.empty()) {
        return Fail(frame, DosError::AccessDenied);
    }
    if (HasWildcards(where.name) || !where.fitsAsDirectory) {
        return Fail(frame, DosError::PathNotFound);
    }
    // The requested permissions are reduced by the process umask.
    if (::mkdir(where.hostPath.c_str(), 0777) != 0) {
        return Fail(frame, DosErrorFromErrno(errno, DosError::AccessDenied));
    }
    return Succeed(frame);
}

HostCallStatus DosKernel::RemoveDirectory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const auto location = files_.Locate(ReadPath(regs.segment[DS], regs.word[DX]));
    if (!location.Ok()) {
        return Fail(frame, location.Error() == DosError::FileNotFound ? DosError::PathNotFound : location.Error());
    }
    const DosLocation& where = location.Value();
    if (!where.exists || !where.isDirectory) {
        return Fail(frame, DosError::PathNotFound);
    }
    std::error_code error;
    // The root and the current directory cannot be removed; the current one is matched by its path
    // relative to the root, case ignored.
    if (fs::equivalent(where.hostPath, files_.Root(), error) ||
        DosUpper(files_.CurrentDirectory()) == DosUpper(fs::relative(where.hostPath, files_.Root(), error).string())) {
        return Fail(frame, DosError::CurrentDirectory);
    }
    if (::rmdir(where.hostPath.c_str()) != 0) {
        return Fail(frame, DosErrorFromErrno(errno, DosError::AccessDenied));
    }
    return Succeed(frame);
}

// 47h: only drive 0 (the default) and 3 (C:) exist. The path goes to DS:SI without drive or
// leading backslash.
HostCallStatus DosKernel::CurrentDirectory(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t drive = regs.Byte(DL);
    if (drive != 0 && drive != 3) {
        return Fail(frame, DosError::InvalidDrive);
    }
    // 63 characters and the NUL fill DOS's 64-byte buffer.
    memory_.WriteString(regs.segment[DS], regs.word[SI], files_.CurrentDirectory().substr(0, 63), true);
    regs.word[AX] = 0x0100;
    return Succeed(frame);
}

// 36h: an unknown drive gives AX FFFFh and no error flag, as DOS does.
HostCallStatus DosKernel::FreeSpace(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t drive = regs.Byte(DL);
    if (drive != 0 && drive != 3) {
        regs.word[AX] = 0xFFFF;
        return HostCallStatus::Done;
    }
    // Reported in 4 KiB clusters of eight 512-byte sectors, at most 65535 of them.
    struct statvfs info {};
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    // If statvfs fails, free and total space are both reported as zero.
    if (::statvfs(files_.Root().c_str(), &info) == 0) {
        freeBytes = uint64_t{info.f_bavail} * info.f_frsize;
        totalBytes = uint64_t{info.f_blocks} * info.f_frsize;
    }
    constexpr uint64_t kCluster = 4096;
    regs.word[AX] = 8;
    regs.word[CX] = 512;
    // With 1 GiB free, 1073741824 / 4096 = 262144 clusters, clamped to 65535; 8 * 512 * 65535
    // bytes is the most shown.
    regs.word[BX] = static_cast<uint16_t>(std::min<uint64_t>(freeBytes / kCluster, 0xFFFF));
    regs.word[DX] = static_cast<uint16_t>(std::min<uint64_t>(totalBytes / kCluster, 0xFFFF));
    return HostCallStatus::Done;
}

// Writes the next entry of a search into the DTA and advances it. An unknown or finished search is
// erased and gives false, so searches that run to the end free their slot.
bool DosKernel::WriteNextMatch(uint16_t searchId) {
    const auto it = searches_.find(searchId);
    if (it == searches_.end() || it->second.next >= it->second.entries.size()) {
        searches_.erase(searchId);
        return false;
    }
    const SearchEntry& entry = it->second.entries[it->second.next++];
    memory_.Write8(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaAttributes), entry.attributes);
    memory_.Write16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaTime), entry.stamp.time);
    memory_.Write16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaDate), entry.stamp.date);
    // The 32-bit size goes in as two words, low word first.
    memory_.Write16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaSize), static_cast<uint16_t>(entry.size));
    memory_.Write16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaSize + 2),
                    static_cast<uint16_t>(entry.size >> 16));
    // The whole field is cleared so a shorter name leaves nothing of the previous one.
    for (uint16_t i = 0; i < 13; ++i) {
        memory_.Write8(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaName + i), 0);
    }
    memory_.WriteString(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaName), entry.name, true);
    return true;
}

// 4Eh: lists the directory once, keeps every match in a new search and writes the first into the
// DTA. CL holds the attributes asked for.
HostCallStatus DosKernel::FindFirst(InterruptFrame& frame) {
    Registers& regs = frame.Regs();
    const uint8_t wanted = static_cast<uint8_t>(regs.word[CX]);
    const std::string path = ReadPath(regs.segment[DS], regs.word[DX]);
    const auto location = files_.Locate(path);
    if (!location.Ok()) {
        return Fail(frame, location.Error() == DosError::FileNotFound ? DosError::PathNotFound : location.Error());
    }
    const DosLocation& where = location.Value();
    // A device or a path ending in a directory has no name to match.
    if (!where.device.empty() || where.name.empty()) {
        return Fail(frame, DosError::NoMoreFiles);
    }

    Search search;
    const fs::path directory = where.hostPath.parent_path();
    std::error_code error;
    std::vector<std::string> names;
    // Outside the root the listing starts with the two dot entries, which DOS shows there.
    if (directory != files_.Root()) {
        names = {".", ".."};
    }
    // A listing error ends the listing early, with no error for the program.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // The dot entries stay first; only the real names are sorted.
    std::sort(names.begin() + (directory != files_.Root() ? 2 : 0), names.end());
    for (const std::string& name : names) {
        // Names with no 8.3 form cannot be shown and are skipped.
        const auto shortName = DosShortName(name);
        if (!shortName || !MatchesDosPattern(where.name, *shortName)) {
            continue;
        }
        struct stat info {};
        const fs::path full = directory / name;
        if (::stat(full.c_str(), &info) != 0 || !files_.Contains(full)) {
            continue;
        }
        SearchEntry entry;
        entry.name = *shortName;
        // Hidden and system bits are never set, so only directories are filtered by the check
        // below.
        entry.attributes = S_ISDIR(info.st_mode) ? kDirectory : kArchive;
        if ((info.st_mode & S_IWUSR) == 0) {
            entry.attributes |= kReadOnly;
        }
        // Directories show only when asked for, as hidden and system files would.
        if ((entry.attributes & (kDirectory | kHidden | kSystem) & ~wanted) != 0) {
            continue;
        }
        // Sizes are capped at 7FFFFFFFh, which fits the DTA's 32-bit field.
        entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(info.st_size, 0x7FFFFFFF));
        entry.stamp = ToDosStamp(info.st_mtime);
        search.entries.push_back(std::move(entry));
    }

    // Ids wrap from FFFFh to 1, never 0.
    const uint16_t id = nextSearchId_++;
    if (nextSearchId_ == 0) {
        nextSearchId_ = 1;
    }
    if (searches_.size() >= kMaxSearches) {
        searches_.erase(searches_.begin());
    }
    searches_[id] = std::move(search);
    // Drive 3 is C:, the only drive.
    memory_.Write8(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaDrive), 3);
    const std::string pattern = DosUpper(where.name);
    for (uint16_t i = 0; i < 11; ++i) {
        const char ch = i < pattern.size() ? pattern[i] : ' ';
        memory_.Write8(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaTemplate + i), static_cast<uint8_t>(ch));
    }
    memory_.Write8(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaSearchAttributes), wanted);
    // The id lives only in the DTA, so FindNext must see the same DTA to go on.
    memory_.Write16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaSearchId), id);
    // A search with no matches is erased at once and the call fails with no more files.
    if (!WriteNextMatch(id)) {
        return Fail(frame, DosError::NoMoreFiles);
    }
    regs.word[AX] = 0;
    return Succeed(frame);
}

// 4Fh: continues the search whose id is in the current DTA; an id that was dropped or finished
// gives no more files.
HostCallStatus DosKernel::FindNext(InterruptFrame& frame) {
    const uint16_t id = memory_.Read16(dtaSegment_, static_cast<uint16_t>(dtaOffset_ + kDtaSearchId));
    if (!WriteNextMatch(id)) {
        return Fail(frame, DosError::NoMoreFiles);
    }
    frame.Regs().word[AX] = 0;
    return Succeed(frame);
}

} // namespace kestrel::dos
