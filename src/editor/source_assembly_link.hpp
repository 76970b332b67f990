#pragma once
// What a source editor asks of assembling, which is built on top of the
// editor: the application installs the assembler's answer here. Without one
// (the editor on its own) Assemble and Run do nothing.

#include <string_view>

#include "core/link_slot.hpp"

namespace kestrel {

class TSourceEditor;

class SourceAssemblyLink {
public:
    // Assembles the editor's file; an untitled one after the user agrees to
    // saveMessage.
    virtual void Assemble(TSourceEditor& editor, std::string_view saveMessage) = 0;
    // Assembles the editor's file when needed and runs the program built.
    virtual void Run(TSourceEditor& editor) = 0;

protected:
    ~SourceAssemblyLink() = default;
};

using SourceAssemblySlot = LinkSlot<SourceAssemblyLink>;

} // namespace kestrel
