#pragma once
// The spawning kit: runs a child program on the caller's terminal and waits
// for it, the way one DOS program runs another. It knows nothing of screens;
// the caller leaves full-screen mode before the call and takes it back after.
//
// The child gets the terminal as a program started from a shell expects it:
// its own process group in the foreground (so Ctrl+C and Ctrl+\ reach the
// child and never the caller; without job control the caller ignores them), default signal handling, an empty signal
// mask, and none of the caller's other open files. The terminal's mode is
// put back as it was when the child ends, however it ended.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// The result of a failure of the kit itself; its own code is then the errno.
inline constexpr std::int16_t kSpawnKitFailure = -1;

// DOS error codes. A start failure maps to one of these; invalid handle and
// invalid environment have no cause here but keep their numbers.
enum : std::int16_t {
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosInsufficientMemory = 8,
    kDosInvalidEnvironment = 10,
    kDosInvalidFormat = 11,
    kDosTooManyOpenFiles = 18,
};

struct SpawnResult {
    // 0 when the child ran; a DOS error code when it could not be started;
    // kSpawnKitFailure for any other failure, with the errno in kitError.
    std::int16_t result = 0;
    std::int16_t kitError = 0;
    // What DOS reports for the child: how it ended in the high byte (0 by
    // itself, 1 killed by a signal) and its exit code, or the signal's
    // number, in the low byte. 0 when nothing ran.
    std::uint16_t exitWord = 0;
    // The caller was asked to end, or its terminal was lost, before the child
    // ended: the child was ended then (or never started), and nobody waits
    // for what follows.
    bool cutShort = false;
    // The caller stopped the child (its user pressed the stop key).
    bool stopped = false;
};

// The answer for a program that could not be started because of the given
// errno: a DOS error code where DOS has one, else the kit's failure with the
// errno. A missing file whose directory is missing too is "path not found".
SpawnResult StartFailure(int error, std::string_view program);

// Runs argv[0], a path used as it stands (never searched for in PATH, never
// handed to a shell when it is not an executable), with argv as its
// arguments, and waits until it ends. Stopping the child (Ctrl+Z) does not
// end the wait: the child is continued at once, as a DOS program would be.
//
// endRequestFd, when not -1, becomes readable once the caller is asked to
// end; that, or the terminal hanging up, ends the child the way a closed
// terminal would (SIGHUP, then SIGTERM for programs that ignore a hang-up;
// SIGKILL if it is still there after a grace time) and the wait with it.
SpawnResult SpawnAndWait(std::span<const std::string> argv, int endRequestFd = -1);

} // namespace kestrel
