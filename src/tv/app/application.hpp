#pragma once
// The application: a program that also tiles and cascades windows and runs
// the command shell.

#include "tv/app/program.hpp"

namespace tv {

class TApplication : public TProgram {
public:
    TApplication(TDisplayDevice& display, TInputDevice& input);

    void HandleEvent(TEvent& event) override;
    void Tile();
    void Cascade();
    virtual TRect GetTileRect();
    // Runs the user's shell on the terminal and comes back to a redrawn screen.
    virtual void DosShell();
    // Printed on the terminal before the shell starts.
    virtual void WriteShellMsg();
};

} // namespace tv
