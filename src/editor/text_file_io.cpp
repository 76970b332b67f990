#include "editor/text_file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "sys/paths.hpp"

namespace kestrel {
namespace {

// Owns a descriptor; Close reports what a destructor would hide.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }

    int get() const { return fd_; }
    // Hands the descriptor over; this object no longer closes it.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    bool valid() const { return fd_ >= 0; }
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A fresh, uniquely named file beside the target; its name comes back in name.
Descriptor CreateBeside(const std::string& target, std::string_view suffix, std::string& name) {
    name = std::string(DirectoryPart(target)) + "." + std::string(NamePart(target)) + std::string(suffix) + ".XXXXXX";
    Descriptor fd{::mkstemp(name.data())};
    if (!fd.valid()) name.clear();
    return fd;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The old contents as a file beside the target, by a hard link when the file
// system has them and by a copy when not. Empty when that failed.
std::string PrepareBackup(const std::string& target, const struct stat& old) {
    std::string name;
    {
        Descriptor fd = CreateBeside(target, ".BAK", name);
        if (!fd.valid()) return {};
    }
    ::unlink(name.c_str());
    if (::link(target.c_str(), name.c_str()) == 0) return name;

    Descriptor out{::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old.st_mode & 07777)};
    TextFileReader in(target);
    bool copied = out.valid() && in.IsOpen();
    if (copied) {
        std::string bytes(in.Size(), '\0');
        copied = in.ReadExactly(bytes) && WriteAll(out.get(), bytes) && ::fsync(out.get()) == 0;
    }
    copied = out.Close() && copied;
    if (!copied) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

// The directory a path lies in, "." for a bare name.
std::string DirectoryOf(const std::string& path) {
    const std::string_view dir = DirectoryPart(path);
    return dir.empty() ? std::string(".") : std::string(dir);
}

void SyncDirectoryOf(const std::string& path) {
    Descriptor fd{::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd.valid()) (void)::fsync(fd.get());
}

bool IsReadOnly(const std::string& path, const struct stat& status) {
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool DirectoryIsReadOnly(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    struct stat status{};
    return ::stat(dir.c_str(), &status) == 0 && IsReadOnly(dir, status);
}

// A name that is a link to a file is saved through to that file.
std::string ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

} // namespace

TextFileReader::TextFileReader(const std::string& path) {
    if (path.empty()) return;
    // Never waits on a pipe or device that happens to carry the name.
    Descriptor fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status{};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    size_ = static_cast<std::uint64_t>(status.st_size);
    fd_ = fd.Release();
}

TextFileReader::~TextFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::ReadExactly(std::span<char> into) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string BackupFileName(std::string_view path) { return ChangeExtension(path, ".BAK"); }

SaveResult SaveTextFile(const std::string& path, std::string_view before, std::string_view after, bool makeBackup) {
    if (path.empty()) return SaveResult::CreateFailed;
    const std::string target = ResolveTarget(path);
    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A read-only file or directory is left alone, as DOS could not rewrite
    // the file there; the permission bits decide even for the superuser.
    if (exists && (!S_ISREG(old.st_mode) || IsReadOnly(target, old))) return SaveResult::CreateFailed;
    if (DirectoryIsReadOnly(target)) return SaveResult::CreateFailed;

    std::string temporary;
    Descriptor fd = CreateBeside(target, "", temporary);
    if (!fd.valid()) return SaveResult::CreateFailed;
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    bool written = ::fchmod(fd.get(), mode) == 0;
    if (exists) {
        // Keeping the owner is best effort: only a privileged user may give files away.
        [[maybe_unused]] const int owned = ::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    written = written && WriteAll(fd.get(), before) && WriteAll(fd.get(), after) && ::fsync(fd.get()) == 0;
    written = fd.Close() && written;
    if (!written) {
        ::unlink(temporary.c_str());
        return SaveResult::WriteFailed;
    }

    const std::string backup = BackupFileName(target);
    const std::string preparedBackup = makeBackup && exists && backup != target ? PrepareBackup(target, old) : "";
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        if (!preparedBackup.empty()) ::unlink(preparedBackup.c_str());
        return SaveResult::CreateFailed;
    }
    // The backup step never reports errors.
    if (!preparedBackup.empty() && ::rename(preparedBackup.c_str(), backup.c_str()) != 0)
        ::unlink(preparedBackup.c_str());
    SyncDirectoryOf(target);
    return SaveResult::Saved;
}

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
