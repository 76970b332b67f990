#pragma once
// The terminal the program will run on, for what it shows before the
// desktop (the start-up banner and logo): the controlling terminal even when
// the standard streams are redirected, so that a key pressed there is read
// there and never reaches the desktop; the standard streams when there is no
// controlling terminal.

#include "sys/file_descriptor.hpp"

namespace kestrel {

class ConsoleTerminal {
public:
    ConsoleTerminal();

    int Input() const;
    int Output() const;
    // Whether keys come from a terminal and the output goes to one.
    bool IsTerminal() const;

private:
    FileDescriptor tty_;
};

} // namespace kestrel
