#pragma once
// A program started with its standard input read from a file and its
// standard output and error caught, as `prog < file > out 2> err` would run
// it, with a time limit after which it is killed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::dos::test {

class RedirectedProcess {
public:
    // At most this much of each output is kept; the rest is read and dropped,
    // so that a program writing without end cannot block.
    static constexpr std::size_t kKeptOutput = 64 * 1024;

    // `passed` are descriptors the program inherits, as 3, 4, ... in order.
    RedirectedProcess(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                      const std::filesystem::path& input, const std::vector<int>& passed = {});
    ~RedirectedProcess();
    RedirectedProcess(const RedirectedProcess&) = delete;
    RedirectedProcess& operator=(const RedirectedProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal);

    // Reads its output until it holds `text`; false when the program ends or
    // the time runs out first.
    bool WaitForOutput(std::string_view text, std::chrono::milliseconds limit);
    // The same for its standard error.
    bool WaitForError(std::string_view text, std::chrono::milliseconds limit);

    // Its exit status (128 + signal when a signal ended it), or nothing when
    // it was still running after `limit` (it is then killed).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    const std::string& Output() const { return output_; }
    const std::string& Error() const { return error_; }

private:
    void Pump(int timeoutMilliseconds);

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    std::optional<int> status_;
    std::string output_;
    std::string error_;
};

} // namespace kestrel::dos::test
