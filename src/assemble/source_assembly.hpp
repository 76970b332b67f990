#pragma once
// The assembler's answer to a source editor's Assemble and Run commands.

#include "editor/source_assembly_link.hpp"

namespace kestrel {

class SourceAssembly final : public SourceAssemblyLink {
public:
    void Assemble(TSourceEditor& editor, std::string_view saveMessage) override;
    void Run(TSourceEditor& editor) override;
};

} // namespace kestrel
