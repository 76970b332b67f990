/*
 * Assembles a test program into PROG.COM on a temporary drive and runs it in a fresh Machine on
 * the fake console. Run runs the machine on the calling thread alongside a watchdog thread that
 * waits on a condition variable. If the time limit passes before the run reports done, the
 * watchdog asks the machine to stop and marks the outcome as timed out.
 */
#include "unit/dos/support/machine_runner.hpp"

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

#include "unit/dos/support/nasm.hpp"

namespace kestrel::dos::test {

bool MachineRunner::Build(std::string_view source, std::string& error) {
    const auto image = Assemble(source, error);
    if (!image) {
        return false;
    }
    std::ofstream out(drive_.Path() / "PROG.COM", std::ios::binary);
    out.write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(image->size()));
    return static_cast<bool>(out);
}

RunOutcome MachineRunner::Run(std::string_view parameters, std::chrono::milliseconds limit) {
    // emplace destroys any machine left from an earlier Run and builds a new one. Successive runs
    // therefore share only the console and the files on the drive.
    machine_.emplace(console, drive_.Path(), model);
    RunOutcome outcome;
    const DosError loaded = machine_->LoadFile(drive_.Path() / "PROG.COM", parameters);
    // A load failure returns a Fault exit with code FFh and the error number in its text, without
    // starting the watchdog.
    if (loaded != DosError::None) {
        outcome.exit = {ExitKind::Fault, 0xFF, "load failed: " + std::to_string(static_cast<int>(loaded))};
        return outcome;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool timedOut = false;
    Machine& machine = *machine_;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate covers a notification sent before the wait starts, and spurious wakeups.
        // wait_for returns false only when the limit passes with done still unset.
        if (!finished.wait_for(lock, limit, [&] { return done; })) {
            timedOut = true;
            machine.RequestStop(SIGALRM);
        }
    });
    outcome.exit = machine.Run();
    {
        // done is set under the lock before notify_all, so the watchdog cannot check the flag and
        // then sleep through the notification.
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    // timedOut is read only after join, so the watchdog's write to it is visible here.
    outcome.timedOut = timedOut;
    return outcome;
}

} // namespace kestrel::dos::test
