/*
 * Turns AsmProjectChoices into skeleton text: a heading comment, the BITS and ORG lines, then one
 * SEGMENT piece for each chosen segment, always in the order .text, .data, .bss. Each piece is
 * then typed into an editor in turn.
 */
#include "assistant/asm_project.hpp"

#include "editor/text_editor.hpp"
#include "util/number_text.hpp"

namespace kestrel {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kTwoTabs = "\t\t";

// A chosen segment: two empty lines, then its directive and comment.
std::string SegmentPiece(const std::string& name, const std::string& comment) {
    // For ".data" this gives CR LF CR LF, "[SEGMENT .data]", two tabs, the comment, then CR LF, so
    // each segment block starts after one blank line.
    return std::string(kLineEnd) + kLineEnd + "[SEGMENT " + name + "]" + kTwoTabs + comment + kLineEnd;
}

} // namespace

std::vector<std::string> AsmSkeletonPieces(const AsmProjectChoices& choices) {
    const std::string bits = IntToStr(choices.Bits);
    // The same hex text goes after "0x" in the directive and before "h" in its comment, so the two
    // always agree.
    const std::string origin = WordToHex(choices.Origin);
    std::vector<std::string> pieces{
        std::string("\t\t\t;KESTREL ASM Assistant Assembler Project File") + kLineEnd,
        "[BITS " + bits + "]" + kTwoTabs + ";Set code generation" + " to " + bits + " bit mode" + kLineEnd,
        "[ORG 0x" + origin + "]" + kTwoTabs + ";Set code start" + " address to " + origin + "h" + kLineEnd,
    };
    if (choices.WantText) pieces.push_back(SegmentPiece(".text", ";Main code segment"));
    if (choices.WantData) pieces.push_back(SegmentPiece(".data", ";Initialised data segment"));
    if (choices.WantBss) pieces.push_back(SegmentPiece(".bss", ";Uninitialised data segment"));
    return pieces;
}

void InsertAsmSkeleton(TTextEditor& editor, const AsmProjectChoices& choices) {
    // The pieces are built in full first, then inserted one per call in vector order.
    for (const std::string& piece : AsmSkeletonPieces(choices)) editor.InsertText(piece, false);
}

} // namespace kestrel
