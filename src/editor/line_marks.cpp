#include "editor/line_marks.hpp"

namespace kestrel {

bool LineMarks::ToggleBreakpoint(int line) {
    if (breakpoints_.erase(line) != 0) return false;
    breakpoints_.insert(line);
    return true;
}

LineMark LineMarks::At(int line) const {
    if (execution_ == line) return LineMark::Execution;
    return breakpoints_.contains(line) ? LineMark::Breakpoint : LineMark::None;
}

namespace {

void Follow(std::optional<int>& mark, int firstGone, int firstKept, int shift) {
    if (!mark || *mark < firstGone) return;
    if (*mark < firstKept)
        mark.reset();
    else
        *mark += shift;
}

} // namespace

void LineMarks::LinesChanged(int line, bool atLineStart, int removed, int added) {
    if (removed == 0 && added == 0) return;
    // An edit inside a line keeps that line (its text stays, joined with
    // what follows); one at its very start pushes the whole line along.
    const int firstGone = atLineStart ? line : line + 1;
    const int firstKept = firstGone + removed;
    const int shift = added - removed;
    std::set<int> moved;
    for (const int mark : breakpoints_) {
        std::optional<int> place = mark;
        Follow(place, firstGone, firstKept, shift);
        if (place) moved.insert(*place);
    }
    breakpoints_ = std::move(moved);
    Follow(execution_, firstGone, firstKept, shift);
}

} // namespace kestrel
