/*
 * Reads and writes the editor's text files and converts line ends between the file's LF form and
 * the editor's CR LF form. TextFileReader opens a path without blocking, keeps it only when it is
 * a regular file, and records its size and stamp. ReadExactly then fills a caller's buffer
 * completely or reports failure. SaveTextFile hands the text to WriteFileSafely as two pieces,
 * `before` then `after`, with a backup extension only when makeBackup is set. The conversion
 * helpers work on whole strings.
 */
#include "editor/text_file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/paths.hpp"

namespace kestrel {

// On an empty path, a failed open or fstat, or anything that is not a regular file, fd_ stays
// invalid, so every later ReadExactly returns false.
TextFileReader::TextFileReader(const std::string& path) {
    if (path.empty()) return;
    // Never waits on a pipe or device that happens to carry the name.
    FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    size_ = static_cast<std::uint64_t>(status.st_size);
    stamp_ = StampOf(status);
    fd_ = std::move(fd);
}

bool TextFileReader::ReadExactly(std::span<char> into) {
    if (!fd_.valid()) return false;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n = ::read(fd_.get(), into.data() + done, into.size() - done);
        // An interrupted read is retried. End of file before the span is full counts as failure,
        // like a read error.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string BackupFileName(std::string_view path) { return ChangeExtension(path, kBackupExtension); }

SafeWriteResult SaveTextFile(const std::string& path, std::string_view before, std::string_view after,
                             bool makeBackup) {
    const std::string_view pieces[] = {before, after};
    const SafeWriteOptions options{LinkHandling::WriteThrough, makeBackup ? std::string{kBackupExtension} : ""};
    return WriteFileSafely(path, pieces, options);
}

// True only when the text has at least one LF and no CR anywhere, so text without any line break
// gives false.
bool HasUnixLineEnds(std::string_view text) {
    return text.find('\r') == std::string_view::npos && text.find('\n') != std::string_view::npos;
}

std::string ToEditorLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Only a CR directly before an LF is dropped, and lone CRs stay: "a\r\rb\r\n" becomes "a\r\rb\n".
std::string ToUnixLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

} // namespace kestrel
