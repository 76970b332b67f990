/*
 * Turns NASM.LOG, read from disk or given as bytes, into the lines the error window lists. Both
 * ReadNasmLog and NasmLogLines pass bytes through a LineCollector, which appends to the NasmLog it
 * holds by reference, splitting at CR or LF and dropping empty lines. Finish must run once after
 * the last Feed: it stores an unended last line and sets truncated. Empty input, or a file that
 * cannot be opened or read, gives a one-line log with a fixed message instead.
 */
#include "assemble/nasm_log.hpp"

#include "util/number_text.hpp"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// Collects lines from the bytes as they come, up to the limit.
class LineCollector {
public:
    explicit LineCollector(NasmLog& log) : log_(log) {}

    // True once kErrorLineLimit lines are stored; from then on Feed drops bytes, so text past the
    // limit is never kept.
    bool Full() const { return log_.lines.size() >= kErrorLineLimit; }

    void Feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (Full()) return;
            // CR LF ends a line twice, but the second end finds line_ empty and adds nothing;
            // blank lines vanish the same way.
            if (c == '\r' || c == '\n')
                EndLine();
            else
                line_ += c;
        }
    }

    // The last line, unless the limit was reached before it.
    void Finish() {
        // At the limit the pending text is dropped, and truncated is set even when the input held
        // exactly the limit's count, e.g. 100 lines of which the last is unended.
        if (!Full()) EndLine();
        log_.truncated = Full();
    }

    void EndLine() {
        // The moved-from string is cleared so the next line starts empty.
        if (!line_.empty()) log_.lines.push_back(std::move(line_));
        line_.clear();
    }

private:
    NasmLog& log_;
    std::string line_;
};

NasmLog SingleLine(std::string_view text) {
    NasmLog log;
    log.lines.emplace_back(text);
    return log;
}

} // namespace

NasmLog ReadNasmLog(const std::string& path) {
    // Non-blocking, so that something other than a file never makes us wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that cannot be opened is reported as a missing log.
    if (fd < 0) return SingleLine(kNoLogLine);
    struct stat status {};
    // A directory, FIFO or device counts as no log at all.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return SingleLine(kNoLogLine);
    }
    // A zero-size regular file means the assembler wrote nothing.
    if (status.st_size == 0) {
        ::close(fd);
        return SingleLine(kNoErrorsLine);
    }

    NasmLog log;
    LineCollector collector(log);
    std::array<char, 16 * 1024> chunk{};
    bool failed = false;
    // Reading stops at the limit, so a huge log is not read to its end.
    while (!collector.Full()) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count == 0) break;
        if (count < 0) {
            // An interrupted read is retried; any other error ends the loop.
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        collector.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
    }
    ::close(fd);
    // A read error discards whatever lines were already gathered.
    if (failed) return SingleLine(kNoLogLine);
    collector.Finish();
    return log;
}

NasmLog NasmLogLines(std::string_view bytes) {
    // Empty bytes give the same answer as an empty file; bytes holding only line ends give no
    // lines at all.
    if (bytes.empty()) return SingleLine(kNoErrorsLine);
    NasmLog log;
    LineCollector collector(log);
    collector.Feed(bytes);
    collector.Finish();
    return log;
}

std::string TruncationMessage(std::size_t count) {
    return "Error information trucated after " + IntToStr(static_cast<std::int32_t>(count)) + " errors.";
}

} // namespace kestrel
