#pragma once
// The editor of every source window: a file editor that colours NASM syntax.
// The commands that assemble, run and print its file come on top of it, and
// Ctrl+F1 looks the word at the caret up in the opcode help.

#include <string_view>

#include "editor/file_text_editor.hpp"
#include "editor/line_marks.hpp"

namespace kestrel {

class TSourceEditor : public TFileTextEditor {
public:
    using TFileTextEditor::TFileTextEditor;

    // Normal text, selected text, comment, instruction and register colours.
    tv::TPalette GetPalette() const override;
    void ColourLine(tv::TDrawBuffer& b) override;
    // The debugger's marks: breakpoint lines and the line where the program
    // stopped, drawn across the whole line, and kept on their text as lines
    // come and go.
    void MarkLine(tv::TDrawBuffer& b, int line) override;
    void LinesChanged(int line, bool atLineStart, int removed, int added) override;
    const LineMarks& Marks() const { return marks_; }
    // The caret's line (from 0); answers whether it now has a breakpoint.
    bool ToggleBreakpoint();
    void SetExecutionLine(std::optional<int> line);

    // Puts the caret at the start of line n (1-based) unless it is on that
    // line already; for callers that know the line, such as the error window.
    virtual void GotoLine(int n);

    // The editor's own Assemble, Build, Run and Print commands, taken after
    // the file editor's (source_editor_commands); assembling and running go
    // through the assembler's link (source_assembly_link).
    void HandleEvent(tv::TEvent& event) override;
    virtual void Assemble(std::string_view saveMessage);
    virtual void Run();
    virtual bool Print();
    // Ctrl+F1: asks the application for the opcode help of the word at the caret.
    virtual void AskOpcodeHelp();

private:
    LineMarks marks_;
};

} // namespace kestrel
