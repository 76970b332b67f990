/*
 * Adds the shell, cascade and tile commands to the program's event handling. The shell command
 * suspends the program, runs the user's shell, waits for it to end and resumes.
 */
#include "tv/app/application.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "sys/spawn_kit.hpp"
#include "sys/user_shell.hpp"
#include "tv/app/desktop.hpp"

namespace tv {

TApplication::TApplication(TDisplayDevice& display, TInputDevice& input) : TProgram(display, input) {}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    // The base class sees the event first; only the three commands handled here are cleared, and
    // any other event is left as it was.
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmDosShell: DosShell(); break;
    case cmCascade: Cascade(); break;
    case cmTile: Tile(); break;
    default: return;
    }
    ClearEvent(event);
}

// Tiles fill the desktop, or the whole program when there is no desktop.
TRect TApplication::GetTileRect() { return DeskTop ? DeskTop->GetExtent() : GetExtent(); }

void TApplication::Tile() {
    if (DeskTop) DeskTop->Tile(GetTileRect());
}

void TApplication::Cascade() {
    if (DeskTop) DeskTop->Cascade(GetTileRect());
}

void TApplication::WriteShellMsg() { std::fputs("Type exit to return...\r\n", stdout); }

void TApplication::DosShell() {
    Suspend();
    WriteShellMsg();
    // Flushed so the message reaches the terminal before the shell writes to it.
    std::fflush(stdout);
    // The argument list is the shell alone, with no arguments.
    const std::array argv{kestrel::UserShell()};
    kestrel::SpawnAndWait(argv);
    Resume();
}

} // namespace tv
