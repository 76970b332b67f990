#pragma once
// What the ASM Assistant asks for a new project, and the skeleton source
// those choices give: a comment line, the BITS and ORG directives and one
// SEGMENT directive for each segment chosen.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

class TTextEditor;

struct AsmProjectChoices {
    int Bits = 16;       // 16 or 32
    uint16_t Origin = 0; // 0x0000 (.SYS file) or 0x0100 (.COM file)
    bool WantText = false;
    bool WantData = false;
    bool WantBss = false;
};

// The pieces of the skeleton in the order they are typed; lines end in CR LF.
std::vector<std::string> AsmSkeletonPieces(const AsmProjectChoices& choices);

// Types the skeleton at the editor's caret, piece by piece, unselected.
void InsertAsmSkeleton(TTextEditor& editor, const AsmProjectChoices& choices);

} // namespace kestrel
