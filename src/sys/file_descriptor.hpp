#pragma once
// An open file descriptor owned by one object, and the loops that read or
// write a descriptor completely in spite of short transfers and signals.

#include <string>
#include <string_view>

namespace kestrel {

// Closes its descriptor when it goes; Close reports what a bare destructor
// would hide.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over; this object no longer closes it.
    int Release();
    bool Close();

private:
    int fd_;
};

// Appends everything up to the end of the file to bytes. On a non-blocking
// descriptor it appends what is there now and answers false with errno
// EAGAIN when the writer has more to come.
[[nodiscard]] bool ReadAll(int fd, std::string& bytes);
// Async-signal-safe, so that the handlers of fatal signals write with it too.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);
// The same to a peer that may go away: a socket is written with send(), so
// that a closed peer answers EPIPE and never raises SIGPIPE (a pipe cannot
// take the flag: its writer must ignore SIGPIPE).
[[nodiscard]] bool WriteAllToPeer(int fd, std::string_view bytes);

} // namespace kestrel
