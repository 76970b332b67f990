#include "term/terminal_restore.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "sys/file_descriptor.hpp"
#include "term/signal_ending.hpp"
#include "term/terminal_sequences.hpp"

namespace term {
namespace {

// Only atomics and plain data: the signal handler reads them.
std::atomic<int> g_terminalFd{-1};
termios g_normalMode{};
std::atomic<FatalSignalHook> g_hook{nullptr};
// Sixteen palette entries of up to 16-bit channels take about 500 bytes.
constexpr size_t kRestorePrefixRoom = 1024;
char g_restorePrefix[kRestorePrefixRoom];
// Zero while the bytes change, so a handler never writes half of them.
std::atomic<size_t> g_restorePrefixLength{0};

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGQUIT};
// Big enough for the restore and a hook that formats a short report.
constexpr size_t kAlternateStackSize = 64 * 1024;
alignas(16) char gAlternateStack[kAlternateStackSize];

void FatalSignalHandler(int signal) {
    RestoreTerminalNow();
    if (FatalSignalHook hook = g_hook.load()) hook(signal);
    RaiseWithDefaultAction(signal);
}

} // namespace

void RestoreTerminalNow() {
    const int savedErrno = errno;
    const int fd = g_terminalFd.exchange(-1);
    if (fd >= 0) {
        const size_t prefix = g_restorePrefixLength.load();
        if (prefix > 0) static_cast<void>(kestrel::WriteAll(fd, std::string_view(g_restorePrefix, prefix)));
        static_cast<void>(kestrel::WriteAll(fd, kLeaveFullScreen));
        ::tcsetattr(fd, TCSADRAIN, &g_normalMode);
    }
    errno = savedErrno;
}

void ArmTerminalRestore(int fd, const termios& normalMode) {
    g_terminalFd.store(-1);
    g_normalMode = normalMode;
    g_terminalFd.store(fd);
}

bool DisarmTerminalRestore() { return g_terminalFd.exchange(-1) >= 0; }

bool SetRestorePrefix(std::string_view bytes) {
    g_restorePrefixLength.store(0);
    if (bytes.size() > kRestorePrefixRoom) return false;
    std::copy(bytes.begin(), bytes.end(), g_restorePrefix);
    g_restorePrefixLength.store(bytes.size());
    return true;
}

void SetFatalSignalHook(FatalSignalHook hook) { g_hook.store(hook); }

void InstallFatalSignalHandlers() {
    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = FatalSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
}

} // namespace term
