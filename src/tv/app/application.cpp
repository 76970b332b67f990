#include "tv/app/application.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "tv/app/desktop.hpp"

namespace tv {

TApplication::TApplication(TDisplayDevice& display, TInputDevice& input) : TProgram(display, input) {}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmDosShell: DosShell(); break;
    case cmCascade: Cascade(); break;
    case cmTile: Tile(); break;
    default: return;
    }
    ClearEvent(event);
}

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
    std::fflush(stdout);
    const char* shell = std::getenv("SHELL");
    if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
    // Like system(): the interrupt keys are the shell's while it runs.
    struct sigaction ignore {}, savedInt {}, savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt);
    sigaction(SIGQUIT, &ignore, &savedQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
        execl(shell, shell, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    Resume();
}

} // namespace tv
