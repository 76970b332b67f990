#pragma once
// The printer: the file or device named by KESTREL_PRINTER when that is set,
// else a pipe to the standard input of the system's `lpr`. One object is one
// print job. Bytes go out exactly as written, in order; a write can fail
// (no `lpr`, a file that cannot be opened, a full disk, a command that ends
// or stops reading, a command that fails), and after the first failure the
// remaining writes do nothing, so the caller can send a whole text and ask
// once at the end whether it all went through.
//
// Nothing is opened or started until the first byte: a job of no bytes never
// reaches the printer. The program never waits on the printer for good: a
// printer that takes no byte for `stall`, or a command that has not ended
// `exitWait` after it has the whole job, fails the job (the command is killed).

#include <chrono>
#include <cstddef>
#include <string>

#include "sys/file_descriptor.hpp"
#include "sys/print_command.hpp"

namespace kestrel {

// The environment variable that sends print jobs to a file or device (an
// empty value counts as unset).
inline constexpr const char* kPrinterVariable = "KESTREL_PRINTER";

struct PrinterLimits {
    // A printer that takes no byte for this long is not ready: the job fails.
    std::chrono::milliseconds stall{5000};
    // How long the print command may take to end once its input is closed.
    std::chrono::milliseconds exitWait{10000};
};

class PrinterDevice {
public:
    // The target is read from the environment now.
    explicit PrinterDevice(PrinterLimits limits = {});
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // Sends one byte; does nothing once the job has failed or finished.
    void Write(char byte);
    // Sends what is still held, closes the printer and, for the command,
    // waits for its end. True when every write went through (and the command
    // ended with exit code 0). Later calls give the same answer.
    bool Finish();
    bool Failed() const { return failed_; }

private:
    bool Open();
    bool Flush();
    void Fail();

    PrinterLimits limits_;
    std::string path_; // empty: the print command
    FileDescriptor file_;
    PrintCommand command_;
    std::string held_;
    bool opened_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

} // namespace kestrel
