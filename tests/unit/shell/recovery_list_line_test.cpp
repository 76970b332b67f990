// The lines of the start-up recovery dialog: every file's time and size
// stand in the same columns whatever its name, and a damaged file says so.

#include <gtest/gtest.h>

#include <string>

#include "shell/recovery_dialog.hpp"

namespace kestrel {
namespace {

// The width every list line is asked to fit.
constexpr int kWidth = 57;

// Builds an entry whose record was read without error. The fourth record field says whether a save
// writes LF line ends.
EndedRecoveryFile Readable(std::string originalPath, std::string title, std::string text, bool unixLineEnds = false) {
    EndedRecoveryFile file;
    file.path = "/p/recovery/abc-1.rcv";
    file.status = RecoveryReadStatus::Read;
    file.record = RecoveryRecord{std::move(originalPath), std::move(title), 0, unixLineEnds, std::move(text)};
    return file;
}

TEST(RecoveryListLine, NamesTheFileByItsBaseNameOrTheUntitledTitle) {
    // The base name comes from the original path, not from the title, which holds a directory
    // part.
    EXPECT_EQ(RecoveryFileName(Readable("/home/me/src/prog.asm", "src/prog.asm", "x")), "prog.asm");
    EXPECT_EQ(RecoveryFileName(Readable("", "Untitled", "x")), "Untitled");
    // A UTF-8 name is shown in the screen's characters, as its window's title was.
    EXPECT_EQ(RecoveryFileName(Readable("/home/me/\xc3\xbcn.asm", "\x81n.asm", "x")), "\x81n.asm");
}

TEST(RecoveryListLine, TimeAndSizeStayInTheirColumnsWhateverTheName) {
    const std::string shortName = RecoveryListLine(Readable("/a.asm", "a.asm", "12345"), kWidth);
    // An 84-character file name, longer than the whole line.
    const std::string longName = RecoveryListLine(Readable("/" + std::string(80, 'n') + ".asm", "n", "12345"), kWidth);
    EXPECT_EQ(shortName.size(), static_cast<std::size_t>(kWidth));
    EXPECT_EQ(longName.size(), static_cast<std::size_t>(kWidth));
    EXPECT_TRUE(shortName.ends_with(" 5 bytes")) << shortName;
    // From column 25 onward the two lines match, so time and size begin in the same column and the
    // long name must have been cut.
    EXPECT_EQ(shortName.substr(25), longName.substr(25));
}

TEST(RecoveryListLine, TheSizeIsThatOfTheFileASaveWrites) {
    const EndedRecoveryFile lfFile = Readable("/u.asm", "u.asm", "a\r\nb\r\n", true);
    const EndedRecoveryFile crLfFile = Readable("/d.asm", "d.asm", "a\r\nb\r\n", false);
    // The text is held with CRLF. With LF line ends a save writes "a\nb\n", which is 4 bytes; with
    // CRLF it stays 6.
    EXPECT_TRUE(RecoveryListLine(lfFile, kWidth).ends_with(" 4 bytes")) << RecoveryListLine(lfFile, kWidth);
    EXPECT_TRUE(RecoveryListLine(crLfFile, kWidth).ends_with(" 6 bytes")) << RecoveryListLine(crLfFile, kWidth);
}

TEST(RecoveryListLine, ADamagedFileIsListedByItsOwnNameAndSaysSo) {
    for (const RecoveryReadStatus status :
         {RecoveryReadStatus::NotRecoveryFile, RecoveryReadStatus::UnknownVersion, RecoveryReadStatus::Truncated,
          RecoveryReadStatus::Corrupt, RecoveryReadStatus::Unreadable}) {
        EndedRecoveryFile file;
        file.path = "/p/recovery/abc-7.rcv";
        file.status = status;
        const std::string line = RecoveryListLine(file, kWidth);
        // No record was read, so the line starts with the recovery file's own base name.
        EXPECT_TRUE(line.starts_with("abc-7.rcv ")) << line;
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        // A damaged line may be shorter than the width but never longer.
        EXPECT_LE(line.size(), static_cast<std::size_t>(kWidth));
    }
}

} // namespace
} // namespace kestrel
