// A child beside the caller: handed descriptors in place, its standard
// streams away from the terminal, and always reaped.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "sys/background_child.hpp"
#include "sys/file_descriptor.hpp"

namespace kestrel {
namespace {

using namespace std::chrono_literals;

// Both ends own their descriptors, so closing one end leaves the other open.
struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

Pipe MakePipe() {
    int fds[2];
    // Close-on-exec keeps these ends out of the child except where Start places the handed ones.
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

std::string ReadSome(int fd) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A single read; end of file or an error gives an empty string.
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string{};
}

TEST(BackgroundChildTest, HandedDescriptorsAreItsThreeAndFour) {
    Pipe toUs = MakePipe();
    Pipe toIt = MakePipe();
    Pipe errors = MakePipe();
    // Handed in the opposite order of their numbers here, which a naive
    // dup2 would mix up.
    const int handed[] = {toUs.write.get(), toIt.read.get()};
    const std::vector<std::string> argv = {"/bin/sh", "-c", "echo out; echo err >&2; echo hi >&3; read x <&4; exit $x"};
    int error = -1;
    auto child = BackgroundChild::Start(argv, errors.write.get(), handed, error);
    ASSERT_TRUE(child) << error;
    // The parent drops its copies of the child's ends, so the child holds the only ones.
    toUs.write.Close();
    toIt.read.Close();
    errors.write.Close();
    EXPECT_EQ(ReadSome(toUs.read.get()), "hi\n");
    ASSERT_TRUE(WriteAll(toIt.write.get(), "7\n"));
    // The "7" written to descriptor 4 becomes the exit status that Ended returns.
    EXPECT_EQ(child->Ended(10s), 7u);
    // "out" went to standard output, so only "err" may reach this pipe.
    EXPECT_EQ(ReadSome(errors.read.get()), "err\n") << "standard error goes where asked, and only that";
}

TEST(BackgroundChildTest, AProgramThatCannotStartSaysWhy) {
    const std::vector<std::string> argv = {"/nonexistent/kestrel-dos"};
    int error = 0;
    // -1 and an empty list mean no standard error target and no handed descriptors. The exec
    // failure comes back through error.
    EXPECT_FALSE(BackgroundChild::Start(argv, -1, {}, error));
    EXPECT_EQ(error, ENOENT);
}

TEST(BackgroundChildTest, KilledOrDroppedItEnds) {
    const std::vector<std::string> argv = {"/bin/sleep", "100"};
    int error = 0;
    auto child = BackgroundChild::Start(argv, -1, {}, error);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Ended(), std::nullopt) << "still running";
    child->Kill();
    // A killed child is reported as 0x0100 with the signal number in the low bits.
    EXPECT_EQ(child->Ended(10s), 0x0100u | SIGKILL);

    auto dropped = BackgroundChild::Start(argv, -1, {}, error);
    ASSERT_TRUE(dropped);
    const pid_t pid = dropped->Pid();
    // Dropping the handle must kill and reap the child, so the pid then no longer exists.
    dropped.reset();
    EXPECT_EQ(::kill(pid, 0), -1) << "killed and reaped";
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
} // namespace kestrel
