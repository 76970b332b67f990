// The recovery folder shared by programs running at once: each writes and
// removes its own files, and only the files of programs that have ended are
// offered to another.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "editor/recovery/recovery_names.hpp"
#include "editor/recovery/recovery_store.hpp"
#include "unit/sys/file_test_support.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using kestrel::testing::ReadFile;
using kestrel::testing::TemporaryDirectory;
using kestrel::testing::WriteFile;

// Every record the tests write shares this original path, display name, writtenAt and flag, so
// only the text tells records apart. Tests that need a different order or original path overwrite
// writtenAt or originalPath on the returned copy.
RecoveryRecord Sample(std::string text) { return {"/home/u/prog.asm", "prog.asm", 1'700'000'000, false, text}; }

// Gtest builds a new fixture for each test, so each test gets its own home directory. The recovery
// folder under that home starts out with no other test's files or locks in it.
class RecoveryStoreTest : public ::testing::Test {
protected:
    // The trailing slash lets a file name be appended directly, as in Folder() +
    // RecoveryLockName(...).
    std::string Folder() const { return home_.Path() + "recovery/"; }
    // Lists every entry in the folder, including lock files and files the store does not own.
    // Directory order is not fixed, so the names are sorted before they are compared with a
    // Sorted(...) list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Throwing turns a failed Open into a reported test failure, instead of a dereference of an
    // empty optional. The store is moved out because the optional is a local that ends here.
    RecoveryStore OpenStore() const {
        std::optional<RecoveryStore> store = RecoveryStore::Open(home_.Path());
        if (!store) throw std::runtime_error("no recovery store");
        return std::move(*store);
    }
    // The files of a program that ended without closing its windows: its
    // lock file stays, but nobody holds it any more.
    std::string EndedProgramWith(const std::vector<std::string>& texts) const {
        // The store is a local, so returning from this helper ends the "program". Its slot files
        // were never removed, so they stay behind for ClaimEnded to find.
        RecoveryStore store = OpenStore();
        // Slots are numbered in the order they are taken, and other tests rely on the first text
        // landing in slot 1 (see RecoveryRecordFileName(ended, 1)).
        for (const std::string& text : texts) EXPECT_TRUE(store.Write(store.NewSlot(), Sample(text)));
        // The instance id is returned so that tests can build the names of the ended program's
        // record files and lock file.
        return store.Instance();
    }

    // Lets an expected list be written in any order and still compare equal with Names().
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    // The directory handed to RecoveryStore::Open; the store keeps its files under recovery/
    // inside it.
    TemporaryDirectory home_;
};

// Masking with 0777 drops the file-type bits, leaving only the permissions: read, write and search
// for the owner alone. With nothing written yet, the folder holds exactly one entry, the lock file
// of this instance.
TEST_F(RecoveryStoreTest, OpensAPrivateFolderWithALockOfItsOwn) {
    RecoveryStore store = OpenStore();
    struct stat status {};
    ASSERT_EQ(::stat(Folder().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(IsRecoveryInstanceId(store.Instance()));
    EXPECT_EQ(Names(), std::vector<std::string>{RecoveryLockName(store.Instance())});
}

// With a directory symlink in place of the folder, Open returns no store. The link's target
// staying empty shows that nothing, not even a lock file, was created through the link.
TEST_F(RecoveryStoreTest, AFolderThatIsALinkIsNotUsed) {
    TemporaryDirectory elsewhere;
    fs::create_directory_symlink(elsewhere.Path(), home_.Path() + "recovery");
    EXPECT_FALSE(RecoveryStore::Open(home_.Path()).has_value());
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

// A second Write to the same slot replaces the first text, and WrittenSlots still lists that slot
// once.
TEST_F(RecoveryStoreTest, WritesReplacesAndRemovesASlotsFile) {
    RecoveryStore store = OpenStore();
    const int slot = store.NewSlot();
    ASSERT_TRUE(store.Write(slot, Sample("first\r\n")));
    ASSERT_TRUE(store.Write(slot, Sample("second\r\n")));
    const RecoveryReadResult read = ReadRecoveryFile(store.SlotPath(slot));
    ASSERT_EQ(read.status, RecoveryReadStatus::Read);
    EXPECT_EQ(read.record.text, "second\r\n");
    EXPECT_EQ(store.WrittenSlots(), std::vector<int>{slot});
    // No temporary file is left beside it.
    EXPECT_EQ(Names().size(), 2u);

    // Removing a slot that is already gone still returns true, so a repeated Remove counts as
    // success.
    EXPECT_TRUE(store.Remove(slot));
    EXPECT_TRUE(store.Remove(slot));
    EXPECT_TRUE(store.WrittenSlots().empty());
}

// The record only names the original file; writing the record leaves that file's bytes as they
// were.
TEST_F(RecoveryStoreTest, TheOriginalFileIsNeverTouched) {
    const std::string original = home_.File("prog.asm");
    WriteFile(original, "saved text\r\n");
    RecoveryStore store = OpenStore();
    RecoveryRecord record = Sample("unsaved text\r\n");
    record.originalPath = original;
    ASSERT_TRUE(store.Write(store.NewSlot(), record));
    EXPECT_EQ(ReadFile(original), "saved text\r\n");
}

// Two NewSlot calls on one store give different numbers even though the first slot was never
// written.
TEST_F(RecoveryStoreTest, SlotsAreNeverReused) {
    RecoveryStore store = OpenStore();
    const int first = store.NewSlot();
    EXPECT_NE(store.NewSlot(), first);
}

// The slot is written and then removed inside the block. Leaving the block destroys the store,
// which takes its lock file with it.
TEST_F(RecoveryStoreTest, AProgramThatClosesEverythingLeavesNothing) {
    {
        RecoveryStore store = OpenStore();
        const int slot = store.NewSlot();
        ASSERT_TRUE(store.Write(slot, Sample("x")));
        store.Remove(slot);
    }
    // Nothing at all is left in the folder, not even the lock file.
    EXPECT_TRUE(Names().empty());
}

// Both stores live in the same process. Still, the open store's files are offered neither to the
// other store nor to the store that wrote them.
TEST_F(RecoveryStoreTest, TheFilesOfARunningProgramAreNotOffered) {
    RecoveryStore running = OpenStore();
    ASSERT_TRUE(running.Write(running.NewSlot(), Sample("mine")));
    RecoveryStore other = OpenStore();
    EXPECT_TRUE(other.ClaimEnded().Files().empty());
    EXPECT_TRUE(running.ClaimEnded().Files().empty());
}

// The later record is written first, in the lower slot. So the claim's order can only come from
// writtenAt, 100 before 200, not from slot number or write order.
TEST_F(RecoveryStoreTest, TheFilesOfAnEndedProgramAreOfferedOldestFirst) {
    const std::string ended = [&] {
        RecoveryStore store = OpenStore();
        RecoveryRecord later = Sample("later");
        later.writtenAt = 200;
        RecoveryRecord earlier = Sample("earlier");
        earlier.writtenAt = 100;
        EXPECT_TRUE(store.Write(store.NewSlot(), later));
        EXPECT_TRUE(store.Write(store.NewSlot(), earlier));
        return store.Instance();
    }();
    RecoveryStore store = OpenStore();
    const EndedRecovery claim = store.ClaimEnded();
    ASSERT_EQ(claim.Files().size(), 2u);
    EXPECT_EQ(claim.Files()[0].record.text, "earlier");
    EXPECT_EQ(claim.Files()[1].record.text, "later");
    EXPECT_EQ(claim.Files()[0].status, RecoveryReadStatus::Read);
    // The offered path's file name parses back to a record name whose instance is the ended
    // program's id.
    EXPECT_EQ(ParseRecoveryRecordName(fs::path(claim.Files()[0].path).filename().string())->instance, ended);
}

// A live claim keeps the ended program's files from any other store, even one in the same process.
TEST_F(RecoveryStoreTest, AClaimIsHeldUntilItEnds) {
    EndedProgramWith({"a"});
    RecoveryStore first = OpenStore();
    RecoveryStore second = OpenStore();
    {
        const EndedRecovery claim = first.ClaimEnded();
        EXPECT_EQ(claim.Files().size(), 1u);
        EXPECT_TRUE(second.ClaimEnded().Files().empty());
    }
    // Skipped files stay for a later start.
    EXPECT_EQ(second.ClaimEnded().Files().size(), 1u);
}

// Adopt takes one file into this store and returns its new slot. Discard deletes the other file.
TEST_F(RecoveryStoreTest, AnAdoptedFileBecomesThisProgramsAndTheEndedLockGoes) {
    const std::string ended = EndedProgramWith({"keep", "drop"});
    RecoveryStore store = OpenStore();
    std::optional<int> slot;
    {
        const EndedRecovery claim = store.ClaimEnded();
        ASSERT_EQ(claim.Files().size(), 2u);
        for (const EndedRecoveryFile& file : claim.Files()) {
            if (file.record.text == "keep")
                slot = store.Adopt(file);
            else
                EXPECT_TRUE(store.Discard(file));
        }
    }
    // Once the claim has ended, the ended program's lock file is gone too.
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(store.WrittenSlots(), std::vector<int>{*slot});
    EXPECT_EQ(ReadRecoveryFile(store.SlotPath(*slot)).record.text, "keep");
    // Only two names remain, this store's adopted record and its lock file. Neither of the ended
    // instance's record files nor its lock file is left.
    EXPECT_EQ(Names(), Sorted({RecoveryRecordFileName(store.Instance(), *slot), RecoveryLockName(store.Instance())}));
}

// Slot 7 holds the whole record less its last byte. Slot 8 holds plain text. Slot 9 is one byte
// over kMaxRecoveryFileSize, and slot 10 is a directory with a record's name. All of them are
// listed with a status rather than dropped.
TEST_F(RecoveryStoreTest, DamagedFilesAreListedAsSuch) {
    const std::string ended = EndedProgramWith({"whole"});
    const std::string bytes = ReadFile(Folder() + RecoveryRecordFileName(ended, 1));
    WriteFile(Folder() + RecoveryRecordFileName(ended, 7), bytes.substr(0, bytes.size() - 1));
    WriteFile(Folder() + RecoveryRecordFileName(ended, 8), "garbage");
    WriteFile(Folder() + RecoveryRecordFileName(ended, 9), std::string(kMaxRecoveryFileSize + 1, 'K'));
    fs::create_directory(Folder() + RecoveryRecordFileName(ended, 10));

    RecoveryStore store = OpenStore();
    const EndedRecovery claim = store.ClaimEnded();
    std::map<std::string, RecoveryReadStatus> statuses;
    for (const auto& file : claim.Files()) statuses[fs::path(file.path).filename().string()] = file.status;
    EXPECT_EQ(statuses, (std::map<std::string, RecoveryReadStatus>{
                            {RecoveryRecordFileName(ended, 1), RecoveryReadStatus::Read},
                            {RecoveryRecordFileName(ended, 7), RecoveryReadStatus::Truncated},
                            {RecoveryRecordFileName(ended, 8), RecoveryReadStatus::NotRecoveryFile},
                            {RecoveryRecordFileName(ended, 9), RecoveryReadStatus::Corrupt},
                            {RecoveryRecordFileName(ended, 10), RecoveryReadStatus::Unreadable},
                        }));
}

// A dot-prefixed temporary copy of the ended program's record, a lock file with no records, and a
// file with a foreign name are placed beside the ended program's files.
TEST_F(RecoveryStoreTest, TheEndedProgramsHalfWrittenFilesAndBareLocksAreSwept) {
    const std::string ended = EndedProgramWith({"a"});
    WriteFile(Folder() + "." + RecoveryRecordFileName(ended, 1) + ".Ab12Cd", "half");
    WriteFile(Folder() + RecoveryLockName("Stale1"), "");
    WriteFile(Folder() + "notes.txt", "not ours");
    RecoveryStore store = OpenStore();
    const EndedRecovery claim = store.ClaimEnded();
    // Checked while the claim is still in scope. The temporary file and the bare lock file are
    // gone. The record, its lock file and notes.txt are still there.
    EXPECT_EQ(Names(), Sorted({RecoveryRecordFileName(ended, 1), RecoveryLockName(ended),
                               RecoveryLockName(store.Instance()), "notes.txt"}));
}

// Deleting the ended program's lock file does not hide its records; they are still offered.
TEST_F(RecoveryStoreTest, FilesWhoseLockFileIsGoneAreOfferedToo) {
    const std::string ended = EndedProgramWith({"a"});
    fs::remove(Folder() + RecoveryLockName(ended));
    RecoveryStore store = OpenStore();
    EXPECT_EQ(store.ClaimEnded().Files().size(), 1u);
}

// Another process holds its files until it is killed, as a crash would end it.
TEST_F(RecoveryStoreTest, AnotherProcessKeepsItsFilesUntilItDies) {
    // The pipe makes the parent wait until the child has written its record, so the claim below
    // cannot come too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens its own store on the same home and writes one record. It reports 'y' or 'n'
    // through the pipe, then pauses forever, so its store stays open until SIGKILL. It never
    // returns into the test runner.
    if (child == 0) {
        ::close(ready[0]);
        std::optional<RecoveryStore> store = RecoveryStore::Open(home_.Path());
        const bool written = store && store->Write(store->NewSlot(), Sample("child"));
        const char answer = written ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocks until the child's single byte arrives.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);

    RecoveryStore store = OpenStore();
    // The claim is a temporary and ends with this statement, so it does not hold the files against
    // the second ClaimEnded below.
    const bool offeredWhileRunning = !store.ClaimEnded().Files().empty();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The assertions wait until the child has been killed and reaped, so a failing ASSERT cannot
    // return early and leave the child running.
    ASSERT_EQ(answer, 'y');
    EXPECT_FALSE(offeredWhileRunning);
    // SIGKILL runs no destructors in the child, so its record and lock file stay, and now the
    // record is offered.
    const EndedRecovery claim = store.ClaimEnded();
    ASSERT_EQ(claim.Files().size(), 1u);
    EXPECT_EQ(claim.Files()[0].record.text, "child");
}

} // namespace
} // namespace kestrel::test
