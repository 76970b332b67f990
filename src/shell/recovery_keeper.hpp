#pragma once
// Keeps the recovery files of the desktop's source windows in step with
// their texts, from the application's idle calls: a modified window's text
// is written when its schedule says so, and the file goes when the text is
// saved or the window closes with its changes thrown away. The recovery
// folder is made only when a first text needs it.

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "editor/recovery/recovery_schedule.hpp"
#include "editor/recovery/recovery_store.hpp"

namespace tv {
class TGroup;
}

namespace kestrel {

class TSourceWindow;

class RecoveryKeeper {
public:
    using Clock = RecoverySchedule::Clock;
    using MonotonicNow = std::function<Clock::time_point()>;

    // programDir ends in "/"; it is read where it stands, so it must outlive the keeper.
    explicit RecoveryKeeper(const std::string& programDir) : programDir_(programDir) {}

    // Tests drive the schedule with a clock of their own.
    void SetClock(MonotonicNow now) { now_ = std::move(now); }

    void Update(tv::TGroup& desktop);
    // How long until the next window's text falls due, as the last Update
    // saw the windows; -1 when none waits.
    int MillisecondsToNextWrite(tv::TGroup& desktop) const;
    // The program is made to end: every unsaved change goes to disk now, whatever the schedule.
    void WriteNow(tv::TGroup& desktop);
    // The program ends as asked: only the files of texts still unsaved stay.
    void Finish(tv::TGroup& desktop);

    // At start: the files that programs which ended with unsaved windows
    // left, claimed for this program. Nothing when the recovery folder is
    // not there; it is not made for this.
    EndedRecovery ClaimEnded();
    // Moves an ended program's file into a slot of this program for the
    // window that now shows its text, so that saving or closing the window
    // removes it; false when it could not be moved.
    bool Adopt(TSourceWindow& window, const EndedRecoveryFile& file);
    bool Discard(const EndedRecoveryFile& file);

    // The store, once a text needed it.
    RecoveryStore* Store() { return store_ ? &*store_ : nullptr; }

private:
    enum class Writing { WhenDue, Never, Now };
    void Keep(TSourceWindow& window, Clock::time_point now, Writing writing, std::set<int>& live);
    bool OpenStore();
    bool Write(TSourceWindow& window);
    void Remove(int slot);
    void RemoveAllBut(const std::set<int>& live);

    const std::string& programDir_;
    MonotonicNow now_ = [] { return Clock::now(); };
    std::optional<RecoveryStore> store_;
    bool storeFailed_ = false;
    std::set<int> written_; // the slots whose files are there
};

} // namespace kestrel
