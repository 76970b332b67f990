/*
 * Each pass collects the desktop's source windows that have an editor, skipping the clipboard, and
 * runs Keep on each. Keep feeds the change count to the window's schedule, removes the file of an
 * unmodified window, and writes a modified one when the writing mode allows. The store is opened
 * on first need and given up on after one failure. written_ tracks which slots have files, so
 * RemoveAllBut can delete the files of windows that are no longer modified or open.
 */
#include "shell/recovery_keeper.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "editor/file_text_editor.hpp"
#include "editor/recovery/recovery_names.hpp"
#include "editor/source_window.hpp"
#include "tv/views/group.hpp"

namespace kestrel {

namespace {

constexpr int kTitleWidth = 255;

std::vector<TSourceWindow*> SourceWindowsOn(tv::TGroup& desktop) {
    std::vector<TSourceWindow*> windows;
    desktop.ForEach([&](tv::TView* view) {
        auto* window = dynamic_cast<TSourceWindow*>(view);
        if (window != nullptr && !window->IsClipboardWindow() && window->Editor != nullptr) windows.push_back(window);
    });
    return windows;
}

std::int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

void RecoveryKeeper::Update(tv::TGroup& desktop) {
    const Clock::time_point now = now_();
    // The slots of windows still modified; any written slot missing from this set belongs to a
    // closed window.
    std::set<int> live;
    for (TSourceWindow* window : SourceWindowsOn(desktop)) Keep(*window, now, Writing::WhenDue, live);
    RemoveAllBut(live);
}

int RecoveryKeeper::MillisecondsToNextWrite(tv::TGroup& desktop) const {
    std::optional<Clock::time_point> next;
    for (TSourceWindow* window : SourceWindowsOn(desktop)) {
        if (!window->Editor->Modified) continue;
        if (const auto due = window->Recovery.schedule.NextDue(); due && (!next || *due < *next)) next = due;
    }
    if (!next) return -1;
    // Rounded up so the caller never wakes before the due time, then clamped to 0..60000; a due
    // time already passed gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now_()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void RecoveryKeeper::WriteNow(tv::TGroup& desktop) {
    std::set<int> live;
    // There is no removal pass here, so the files of windows already gone stay on disk.
    for (TSourceWindow* window : SourceWindowsOn(desktop)) Keep(*window, now_(), Writing::Now, live);
}

void RecoveryKeeper::Finish(tv::TGroup& desktop) {
    std::set<int> live;
    for (TSourceWindow* window : SourceWindowsOn(desktop)) Keep(*window, now_(), Writing::Never, live);
    RemoveAllBut(live);
}

void RecoveryKeeper::RemoveAllBut(const std::set<int>& live) {
    // A window that closed took its changes with it, saved or thrown away.
    for (const int slot : std::set<int>(written_)) {
        if (!live.contains(slot)) Remove(slot);
    }
}

void RecoveryKeeper::Keep(TSourceWindow& window, Clock::time_point now, Writing writing, std::set<int>& live) {
    WindowRecovery& recovery = window.Recovery;
    const TFileTextEditor& editor = *window.Editor;
    // Observed before the Modified test, so the schedule sees each change count, even for a text
    // just saved.
    recovery.schedule.Observe(editor.ChangeCount, now);
    if (!editor.Modified) {
        recovery.schedule.Written();
        if (written_.contains(recovery.slot)) Remove(recovery.slot);
        return;
    }
    // Slot 0 means no file yet; such a window is marked live only once Write gives it a slot.
    if (recovery.slot != 0) live.insert(recovery.slot);
    // Now writes whenever there are unwritten changes, even before they fall due.
    const bool due = writing == Writing::Now ? recovery.schedule.HasUnwritten() : recovery.schedule.Due(now);
    if (writing == Writing::Never || !due) return;
    if (Write(window)) {
        recovery.schedule.Written();
        live.insert(recovery.slot);
    } else {
        recovery.schedule.Failed(now);
    }
}

bool RecoveryKeeper::OpenStore() {
    if (!store_ && !storeFailed_) {
        store_ = RecoveryStore::Open(programDir_);
        // Tried once: a program directory that cannot hold the folder will not later.
        storeFailed_ = !store_;
    }
    return store_.has_value();
}

EndedRecovery RecoveryKeeper::ClaimEnded() {
    std::error_code error;
    // Looks for the folder first, so the store, which may create it, is opened only when there is
    // something to claim.
    if (!std::filesystem::is_directory(programDir_ + std::string{kRecoveryFolderName}, error)) return {};
    if (!OpenStore()) return {};
    return store_->ClaimEnded();
}

bool RecoveryKeeper::Adopt(TSourceWindow& window, const EndedRecoveryFile& file) {
    if (!OpenStore()) return false;
    const std::optional<int> slot = store_->Adopt(file);
    if (!slot) return false;
    // A slot the window had is its own program's; the adopted file takes its place.
    if (window.Recovery.slot != 0 && written_.contains(window.Recovery.slot)) Remove(window.Recovery.slot);
    window.Recovery.slot = *slot;
    written_.insert(*slot);
    return true;
}

bool RecoveryKeeper::Discard(const EndedRecoveryFile& file) { return OpenStore() && store_->Discard(file); }

bool RecoveryKeeper::Write(TSourceWindow& window) {
    if (!OpenStore()) return false;
    WindowRecovery& recovery = window.Recovery;
    // The window takes a slot from the store on its first write.
    if (recovery.slot == 0) recovery.slot = store_->NewSlot();
    if (!store_->Write(recovery.slot, RecordOfEditor(*window.Editor, window.GetTitle(kTitleWidth), SecondsSince1970())))
        return false;
    written_.insert(recovery.slot);
    return true;
}

void RecoveryKeeper::Remove(int slot) {
    // written_ forgets the slot even when no store is open.
    if (store_) store_->Remove(slot);
    written_.erase(slot);
}

} // namespace kestrel
