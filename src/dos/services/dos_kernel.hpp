#pragma once
// DOS: the INT 21h functions a .COM program uses (console, date and time,
// vectors, drive and directory, file handles, directory searches, memory,
// termination), with the console on the machine's keyboard and display and
// the files on the sandboxed drive C:. Functions it does not provide return
// AL=00h, as DOS does.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/bios/keyboard_bios.hpp"
#include "dos/display.hpp"
#include "dos/files/dos_file_system.hpp"
#include "dos/interrupt_frame.hpp"
#include "dos/services/handle_table.hpp"
#include "dos/services/line_editor.hpp"
#include "dos/services/memory_arena.hpp"

namespace kestrel::dos {

enum class ExitKind : uint8_t {
    Normal,  // INT 20h, 21h/00h, 21h/4Ch, INT 27h
    Break,   // Ctrl+C or Ctrl+Break
    Fault,   // divide overflow, invalid opcode and the like
    Stopped, // stopped from outside (the stop key, a signal)
};

struct ProgramExit {
    ExitKind kind = ExitKind::Normal;
    uint8_t code = 0;    // the program's return code
    std::string message; // what to tell the user, if anything
};

class DosKernel {
public:
    // Segments of DOS's own data in emulated memory.
    static constexpr uint16_t kFirstMcb = 0x0100;
    static constexpr uint16_t kMemoryEnd = 0xA000;

    DosKernel(Memory& memory, Cpu& cpu, HostConsole& console, StandardInput& input, KeyboardBios& keyboard,
              Display& display, TextScreen& screen, DosFileSystem& files);

    MemoryArena& Arena() { return arena_; }
    DosFileSystem& Files() { return files_; }

    // The program whose PSP is at `psp` starts: DTA at PSP:80h, standard handles.
    void StartProgram(uint16_t psp);

    HostCallStatus ServiceDos(InterruptFrame& frame);        // INT 21h
    HostCallStatus ServiceFastOutput(InterruptFrame& frame); // INT 29h
    HostCallStatus ServiceCpmCall(InterruptFrame& frame);    // CALL 5 in the PSP
    // INT 1Bh's default: DOS notes the break and acts on it at its next check.
    void CtrlBreakPressed() { breakPending_ = true; }

    // Ends the program; the machine stops at the next host-call return.
    void Terminate(ExitKind kind, uint8_t code, std::string message = {});
    const std::optional<ProgramExit>& Exit() const { return exit_; }

    // Ends a program that waits for input after its redirected input has
    // ended (DOS's calls, and the BIOS's INT 16h): it would wait for good.
    HostCallStatus InputHasEnded();

private:
    // Characters a line-input call takes before it lets the machine look at
    // its stop requests; it then carries on where it was.
    static constexpr int kKeysPerCall = 128;
    enum class ReadState : uint8_t { Ready, Waiting, Break, Ended };
    struct ConsoleRead {
        ReadState state = ReadState::Waiting;
        uint8_t character = 0;
        uint8_t scanCode = 0; // for a key without a character
    };

    // Console.
    ConsoleRead ReadStandardInputKey(bool checkBreak);
    ConsoleRead ReadStandardInputCharacter(bool checkBreak);
    ConsoleRead ReadLineKey();
    bool InputAvailable();
    void WriteStandardOutput(uint8_t character);
    void WriteConsole(uint8_t character);
    void WriteConsoleText(std::string_view text);
    bool BreakRequested();
    HostCallStatus RaiseBreak(InterruptFrame& frame);
    HostCallStatus CharacterInput(InterruptFrame& frame, bool echo, bool checkBreak);
    HostCallStatus DirectConsole(InterruptFrame& frame);
    HostCallStatus PrintString(InterruptFrame& frame);
    HostCallStatus BufferedInput(InterruptFrame& frame);
    HostCallStatus InputStatus(InterruptFrame& frame);
    HostCallStatus FlushAndInput(InterruptFrame& frame, bool resuming);

    // Files.
    HostCallStatus CreateFile(InterruptFrame& frame);
    HostCallStatus OpenExistingFile(InterruptFrame& frame);
    HostCallStatus CloseFile(InterruptFrame& frame);
    HostCallStatus ReadFile(InterruptFrame& frame);
    HostCallStatus WriteFile(InterruptFrame& frame);
    HostCallStatus DeleteFile(InterruptFrame& frame);
    HostCallStatus SeekFile(InterruptFrame& frame);
    HostCallStatus FileAttributes(InterruptFrame& frame);
    HostCallStatus DeviceControl(InterruptFrame& frame);
    HostCallStatus DuplicateHandle(InterruptFrame& frame);
    HostCallStatus ForceDuplicateHandle(InterruptFrame& frame);
    HostCallStatus RenameFile(InterruptFrame& frame);
    HostCallStatus FileDateTime(InterruptFrame& frame);
    HostCallStatus ParseFileName(InterruptFrame& frame);
    HostCallStatus ReadConsoleLine(InterruptFrame& frame, std::size_t count);
    std::shared_ptr<OpenFile> OpenDevice(const std::string& device);

    // Drive, directories and searches.
    HostCallStatus ChangeDirectory(InterruptFrame& frame);
    HostCallStatus MakeDirectory(InterruptFrame& frame);
    HostCallStatus RemoveDirectory(InterruptFrame& frame);
    HostCallStatus CurrentDirectory(InterruptFrame& frame);
    HostCallStatus FreeSpace(InterruptFrame& frame);
    HostCallStatus FindFirst(InterruptFrame& frame);
    HostCallStatus FindNext(InterruptFrame& frame);

    // Memory.
    HostCallStatus AllocateMemory(InterruptFrame& frame);
    HostCallStatus FreeMemory(InterruptFrame& frame);
    HostCallStatus ResizeMemory(InterruptFrame& frame);

    // Date, time, vectors, version and process.
    HostCallStatus GetDate(InterruptFrame& frame);
    HostCallStatus GetTime(InterruptFrame& frame);
    HostCallStatus SetVector(InterruptFrame& frame);
    HostCallStatus GetVector(InterruptFrame& frame);
    HostCallStatus Version(InterruptFrame& frame);
    HostCallStatus BreakCheck(InterruptFrame& frame);

    HostCallStatus Dispatch(InterruptFrame& frame, uint8_t function, bool resuming);
    HostCallStatus Fail(InterruptFrame& frame, DosError error);
    HostCallStatus Succeed(InterruptFrame& frame);
    std::string ReadPath(uint16_t segment, uint16_t offset) const;

    struct SearchEntry {
        std::string name; // 8.3, upper case
        uint8_t attributes = 0;
        uint32_t size = 0;
        DosStamp stamp;
    };
    struct Search {
        std::vector<SearchEntry> entries;
        std::size_t next = 0;
    };
    bool WriteNextMatch(uint16_t searchId);

    Memory& memory_;
    Cpu& cpu_;
    HostConsole& console_;
    StandardInput& input_;
    KeyboardBios& keyboard_;
    Display& display_;
    TextScreen& screen_;
    DosFileSystem& files_;
    MemoryArena arena_;
    HandleTable handles_;

    uint16_t psp_ = 0;
    uint16_t dtaSegment_ = 0;
    uint16_t dtaOffset_ = 0x80;
    bool verify_ = false;
    bool breakChecking_ = false;             // BREAK=ON: check at every call
    bool breakPending_ = false;              // Ctrl+Break seen, not yet acted on
    std::optional<uint8_t> pendingScanCode_; // second byte of an extended key
    std::optional<uint8_t> blockedFunction_; // the call that is waiting to be run again
    bool lastKeyWasReturn_ = false;          // so that the LF of a CR LF does not end a second line
    bool endOfInputGiven_ = false;           // character input has handed out the ^Z that marks the end
    LineEditor lineEditor_;
    std::string consoleLine_; // the rest of a line read from the console device
    std::map<uint16_t, Search> searches_;
    uint16_t nextSearchId_ = 1;
    std::optional<ProgramExit> exit_;
};

} // namespace kestrel::dos
