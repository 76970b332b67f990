#pragma once
// The lines a debugger marks in a source editor: its breakpoints, and the
// line where the program stopped. Lines count from 0. The marks follow the
// text as lines are inserted and deleted, so that a breakpoint stays on
// the code it was set on.

#include <optional>
#include <set>

namespace kestrel {

enum class LineMark { None, Breakpoint, Execution };

class LineMarks {
public:
    const std::set<int>& Breakpoints() const { return breakpoints_; }
    std::optional<int> Execution() const { return execution_; }

    // Answers whether the line now has a breakpoint.
    bool ToggleBreakpoint(int line);
    void SetExecution(std::optional<int> line) { execution_ = line; }
    // The execution line wins over a breakpoint on the same line.
    LineMark At(int line) const;
    bool Empty() const { return breakpoints_.empty() && !execution_; }

    // An edit that began on `line` (at its very start when `atLineStart`)
    // took out `removed` line breaks and put in `added`. The lines whose
    // text the edit deleted lose their marks; the lines after them move.
    void LinesChanged(int line, bool atLineStart, int removed, int added);

private:
    std::set<int> breakpoints_;
    std::optional<int> execution_;
};

} // namespace kestrel
