// File handles, directories and searches of INT 21h on the sandboxed drive C:.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "unit/dos/support/dos_test_fixture.hpp"

namespace kestrel::dos::test {
namespace {

namespace fs = std::filesystem;

// Host-side helpers under runner_.Drive(), the directory that serves as drive C:. Both use binary
// mode, so no line endings are translated between host files and what the program sees.
class DosFilesTest : public DosProgramTest {
protected:
    // Creates any missing parent directories first, so a path such as Sub/Data.Txt is written in
    // one call.
    void WriteHostFile(const fs::path& relative, const std::string& contents) {
        fs::create_directories((runner_.Drive() / relative).parent_path());
        std::ofstream out(runner_.Drive() / relative, std::ios::binary);
        out << contents;
    }
    std::string ReadHostFile(const fs::path& relative) {
        std::ifstream in(runner_.Drive() / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Creates the file, writes six bytes, closes it and reopens it read-only. The read returns 6 in
// AX, which becomes CX for the write to handle 1, so the same bytes are checked in the output and
// on the host.
TEST_F(DosFilesTest, WritesAFileAndReadsItBack) {
    const ProgramExit exit = RunBody(R"(
    mov ah, 3Ch
    xor cx, cx
    mov dx, name
    int 21h
    jc .fail
    mov bx, ax
    mov ah, 40h
    mov cx, 6
    mov dx, text
    int 21h
    mov ah, 3Eh
    int 21h
    mov ax, 3D00h
    mov dx, name
    int 21h
    jc .fail
    mov bx, ax
    mov ah, 3Fh
    mov cx, 100
    mov dx, buffer
    int 21h
    mov cx, ax
    mov ah, 40h
    mov bx, 1
    mov dx, buffer
    int 21h
    jmp .done
.fail:
    mov al, 1
    jmp exit
.done:
section .data
name db "notes.txt", 0
text db "saved!"
buffer times 100 db 0
)");
    EXPECT_EQ(exit.code, 0);
    EXPECT_EQ(console_.standardOutput, "saved!");
    EXPECT_EQ(ReadHostFile("notes.txt"), "saved!");
}

// The host names are in mixed case while the program asks in capitals with a drive letter; DX
// still points at buffer when the count read is written through handle 1.
TEST_F(DosFilesTest, LookupIgnoresLetterCase) {
    WriteHostFile("Sub/Data.Txt", "mixed case");
    RunBody(R"(
    mov ax, 3D00h
    mov dx, name
    int 21h
    jc exit
    mov bx, ax
    mov ah, 3Fh
    mov cx, 10
    mov dx, buffer
    int 21h
    mov cx, ax
    mov ah, 40h
    mov bx, 1
    int 21h
section .data
name db "c:\SUB\DATA.TXT", 0
buffer times 10 db 0
)");
    EXPECT_EQ(console_.standardOutput, "mixed case");
}

TEST_F(DosFilesTest, NothingOutsideTheDriveCanBeReached) {
    // A file next to the drive's directory, and a link inside pointing at it.
    const fs::path outside = runner_.Drive().parent_path() / (runner_.Drive().filename().string() + "-secret.txt");
    { std::ofstream(outside) << "secret"; }
    fs::create_symlink(outside, runner_.Drive() / "link.txt");
    fs::create_directory_symlink(runner_.Drive().parent_path(), runner_.Drive() / "up");
    WriteHostFile("real.txt", "inside");
    fs::create_symlink("real.txt", runner_.Drive() / "alias.txt"); // a link that stays inside works
    // names is a run of zero-terminated strings ended by an empty one. AL is printed whether or
    // not carry is set, so error codes and the one handle share the output.
    RunBody(R"(
    mov si, names
.next:
    mov dx, si
    cmp byte [si], 0
    je .done
    mov ax, 3D00h
    int 21h
    call print_byte
    mov dl, ' '
    mov ah, 02h
    int 21h
.skip:
    lodsb
    or al, al
    jnz .skip
    jmp .next
.done:
section .data
names db "..\x", 0, "C:\..\x", 0, "\SUB\..\..\x", 0, "link.txt", 0, "UP\ANYTHING", 0, "D:\x", 0
    db "ALIAS.TXT", 0, 0
)");
    // Path not found above the root, access denied through links, invalid
    // drive; the link inside opens as handle 5.
    EXPECT_EQ(console_.standardOutput, "03 03 03 05 03 0F 05 ");
    fs::remove(outside);
}

// FindFirst with CX 0 leaves directories out. Each match is read from the DTA at 80h, with the
// name at 1Eh and the low word of the size at 1Ah. The last print_hex shows the error, 0012h, that
// ends the search.
TEST_F(DosFilesTest, FindFirstAndNextListMatchingNames) {
    WriteHostFile("alpha.txt", "1");
    WriteHostFile("BETA.TXT", "22");
    WriteHostFile("gamma.dat", "333");
    WriteHostFile("a-name-too-long-for-dos.txt", "");
    fs::create_directory(runner_.Drive() / "dir.txt");
    RunBody(R"(
    mov ah, 4Eh
    xor cx, cx
    mov dx, pattern
    int 21h
.more:
    jc .done
    mov dx, 80h + 1Eh
    mov si, dx
.end:
    lodsb
    or al, al
    jnz .end
    mov byte [si-1], '$'
    call print_str
    mov ax, [80h + 1Ah]
    call print_hex
    call newline
    mov ah, 4Fh
    int 21h
    jmp .more
.done:
    call print_hex
section .data
pattern db "*.TXT", 0
)");
    // Lines go into a set because the search order is not fixed; getline keeps the CR of each CR
    // LF, hence the \r in the expected names.
    std::set<std::string> lines;
    std::istringstream stream(console_.standardOutput);
    for (std::string line; std::getline(stream, line);) {
        lines.insert(line);
    }
    // Directories only when asked for; names DOS cannot show are left out.
    EXPECT_EQ(lines, (std::set<std::string>{"ALPHA.TXT0001\r", "BETA.TXT0002\r", "0012"}));
}

// Expected in order: 000A, ten bytes; 0006, invalid handle on the second close; 0020, the archive
// attribute; 0002, file not found on the second delete. DX 21h is the packed date of 1 January
// 1980, day 1 in bits 0 to 4 and month 1 in bits 5 to 8.
TEST_F(DosFilesTest, HandleFunctionsOnAnExistingFile) {
    WriteHostFile("data.bin", "0123456789");
    RunBody(R"(
    mov ax, 3D02h
    mov dx, name
    int 21h
    mov bx, ax
    mov ax, 4202h          ; seek to the end: the size
    xor cx, cx
    xor dx, dx
    int 21h
    call print_hex
    mov ax, 4200h          ; back to 4 and cut the file there
    xor cx, cx
    mov dx, 4
    int 21h
    mov ah, 40h
    xor cx, cx
    int 21h
    mov ax, 5700h          ; its date is after 1980
    int 21h
    cmp dx, 21h
    jb .bad
    mov ah, 3Eh
    int 21h
    mov ah, 3Eh            ; closing twice: invalid handle
    int 21h
    call print_hex
    mov ah, 56h            ; rename
    mov dx, name
    mov di, renamed
    int 21h
    mov ax, 4300h          ; attributes: archive
    mov dx, renamed
    int 21h
    mov ax, cx
    call print_hex
    mov ah, 41h            ; delete, then deleting again fails
    mov dx, renamed
    int 21h
    mov ah, 41h
    int 21h
    call print_hex
    jmp exit
.bad:
    mov al, 2
    jmp exit
section .data
name db "DATA.BIN", 0
renamed db "DONE.BIN", 0
)");
    EXPECT_EQ(console_.standardOutput, "000A000600200002");
    EXPECT_FALSE(fs::exists(runner_.Drive() / "data.bin"));
    EXPECT_FALSE(fs::exists(runner_.Drive() / "DONE.BIN"));
}

// One call tried on a read-only file, with how it must end.
struct ReadOnlyCase {
    const char* name;
    const char* call;     // with DX at the file's name
    const char* expected; // E and the error, or H and the handle
};

// Shows the case by name in gtest messages.
void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyFileTest : public DosFilesTest, public testing::WithParamInterface<ReadOnlyCase> {};

// The attribute is DOS's own rule, kept even where the host would allow the
// write (a user with every permission).
TEST_P(ReadOnlyFileTest, IsEnforcedByDos) {
    // 4301h with CX 1 sets the read-only attribute before the call under test runs.
    WriteHostFile("keep.txt", "x");
    std::string body = R"(
    mov ax, 4301h
    mov cx, 1
    mov dx, name
    int 21h
    mov dx, name
)";
    body += GetParam().call;
    // Function 02h returns the character in AL, so AX is saved around it. The carry of the call
    // under test is read before anything else can change it.
    body += R"(
    mov dl, 'H'
    jnc .show
    mov dl, 'E'
.show:
    push ax
    mov ah, 02h
    int 21h
    pop ax
    call print_hex
section .data
name db "KEEP.TXT", 0
)";
    RunBody(body);
    EXPECT_EQ(console_.standardOutput, GetParam().expected);
    // In every case the host file keeps its single x.
    EXPECT_EQ(ReadHostFile("keep.txt"), "x");
}

// Only opening for reading succeeds, with the first free handle, 5; each other call ends in 0005,
// access denied.
INSTANTIATE_TEST_SUITE_P(Calls, ReadOnlyFileTest,
                         testing::Values(ReadOnlyCase{"OpenForReading", "mov ax, 3D00h\n int 21h", "H0005"},
                                         ReadOnlyCase{"OpenForWriting", "mov ax, 3D01h\n int 21h", "E0005"},
                                         ReadOnlyCase{"OpenForReadingAndWriting", "mov ax, 3D02h\n int 21h", "E0005"},
                                         ReadOnlyCase{"Create", "mov ah, 3Ch\n xor cx, cx\n int 21h", "E0005"},
                                         ReadOnlyCase{"Delete", "mov ah, 41h\n int 21h", "E0005"}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// 47h with DL 0 gives the current directory of the default drive without drive or leading
// backslash, here WORK in capitals. Going up two levels from \WORK fails with 0003, and 19h gives
// 02, drive C:.
TEST_F(DosFilesTest, DirectoriesCanBeMadeEnteredAndReported) {
    RunBody(R"(
    mov ah, 39h
    mov dx, work
    int 21h
    mov ah, 3Bh
    mov dx, work
    int 21h
    mov ah, 47h
    xor dl, dl
    mov si, buffer
    int 21h
.end:
    lodsb
    or al, al
    jnz .end
    mov byte [si-1], '$'
    mov ah, 3Bh            ; above the root: path not found
    mov dx, tooHigh
    int 21h
    call print_hex
    mov ah, 19h
    int 21h
    call print_byte
    mov dx, buffer
    call print_str
section .data
work db "work", 0
tooHigh db "..\..", 0
buffer times 64 db 0
)");
    EXPECT_EQ(console_.standardOutput, "000302WORK");
    EXPECT_TRUE(fs::is_directory(runner_.Drive() / "work"));
}

TEST_F(DosFilesTest, NamesAreCutToEightThreeAsDosCutsThem) {
    const ProgramExit exit = RunBody(R"(
    mov ah, 3Ch
    xor cx, cx
    mov dx, longName
    int 21h
    jc .fail
    mov bx, ax
    mov ah, 3Eh
    int 21h
    mov ax, 3D00h              ; found again under its 8.3 name
    mov dx, shortName
    int 21h
    jc .fail
    mov bx, ax
    mov ah, 3Eh
    int 21h
    mov ah, 4Eh                ; and listed
    xor cx, cx
    mov dx, pattern
    int 21h
    jc .fail
    mov si, 80h + 1Eh
.name:
    lodsb
    or al, al
    jz .listed
    mov dl, al
    mov ah, 02h
    int 21h
    jmp .name
.listed:
    mov ah, 56h
    mov dx, shortName
    mov di, renamed
    int 21h
    jc .fail
    mov ah, 39h
    mov dx, directory
    int 21h
    jc .fail
    mov al, 0
    jmp exit
.fail:
    call print_hex
    mov al, 1
    jmp exit
section .data
longName db "LONGFILENAME.TXT", 0
shortName db "LONGFILE.TXT", 0
pattern db "LONGFILENAME.*", 0
renamed db "RENAMEDFILE.DATA", 0
directory db "LONGDIRECTORY", 0
)");
    EXPECT_EQ(exit.code, 0) << console_.standardOutput;
    EXPECT_EQ(console_.standardOutput, "LONGFILE.TXT");
    EXPECT_TRUE(fs::is_regular_file(runner_.Drive() / "RENAMEDF.DAT"));
    EXPECT_TRUE(fs::is_directory(runner_.Drive() / "LONGDIRE"));
    EXPECT_FALSE(fs::exists(runner_.Drive() / "LONGFILENAME.TXT"));
}

TEST_F(DosFilesTest, DirectoryDeeperThanDosKeepsIsNotMade) {
    // Directories of eight characters: the seventh fills 62 of DOS's 63.
    RunBody(R"(
    xor bp, bp
.deeper:
    mov ah, 39h
    mov dx, name
    int 21h
    jc .refused
    mov ah, 3Bh
    int 21h
    inc bp
    cmp bp, 20
    jb .deeper
.refused:
    push ax
    mov ax, bp
    call print_byte
    pop ax
    call print_hex
section .data
name db "DIRECTRY", 0
)");
    // BP counts directories made and entered. Seven levels take 7*8 letters and 6 backslashes, 62
    // characters, and an eighth would need 71, so the loop stops at 07 with 0003 from 39h; CMP BP,
    // 20 only caps the loop.
    EXPECT_EQ(console_.standardOutput, "070003");
}

// NUL names the device in any directory and with any extension. The 3-byte write reports 0003,
// IOCTL 4400h gives 8084h with bit 7, a device, set, and no NUL.TXT appears on the host.
TEST_F(DosFilesTest, DevicesOpenByName) {
    RunBody(R"(
    mov ax, 3D01h
    mov dx, nul
    int 21h
    mov bx, ax
    mov ah, 40h
    mov cx, 3
    mov dx, nul
    int 21h
    call print_hex
    mov ax, 4400h
    int 21h
    mov ax, dx
    call print_hex
section .data
nul db "C:\SUB\NUL.TXT", 0
)");
    EXPECT_EQ(console_.standardOutput, "00038084");
    EXPECT_FALSE(fs::exists(runner_.Drive() / "NUL.TXT"));
}

// The first open gets handle 5, handles 0 to 4 being taken. Opening again until carry ends with
// 0004, too many open files.
TEST_F(DosFilesTest, FirstFreeHandleIsFiveAndTheyRunOut) {
    WriteHostFile("a.txt", "");
    RunBody(R"(
    mov ax, 3D00h
    mov dx, name
    int 21h
    call print_hex
.more:
    mov ax, 3D00h
    mov dx, name
    int 21h
    jnc .more
    call print_hex
section .data
name db "A.TXT", 0
)");
    EXPECT_EQ(console_.standardOutput, "00050004");
}

} // namespace
} // namespace kestrel::dos::test
