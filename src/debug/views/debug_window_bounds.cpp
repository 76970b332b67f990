#include "debug/views/debug_window_bounds.hpp"

#include <algorithm>

#include "debug/views/fpu_lines.hpp"
#include "debug/views/register_fields.hpp"

namespace kestrel {
namespace {

constexpr int kFrame = 2;
// The stack's rows: "SP=BP> SSSS:OOOO  WORD".
constexpr int kStackWidth = 22 + kFrame;
// The memory window: the address line and six rows.
constexpr int kMemoryHeight = 7 + kFrame;

tv::TRect Fit(tv::TRect r, tv::TPoint desktop) {
    r.Intersect({0, 0, desktop.x, desktop.y});
    return r;
}

} // namespace

tv::TRect DebugWindowBounds(DebugWindowKind kind, tv::TPoint desktop, bool wide) {
    const tv::TPoint registers = RegisterFieldsSize(wide) + tv::TPoint{kFrame, kFrame};
    const int rightWidth = std::max(registers.x, kStackWidth);
    const int right = desktop.x - rightWidth;
    const int memoryTop = std::max(0, desktop.y - kMemoryHeight);
    switch (kind) {
    case DebugWindowKind::Registers: return Fit({right, 0, desktop.x, registers.y}, desktop);
    case DebugWindowKind::Stack: return Fit({right, registers.y, desktop.x, desktop.y}, desktop);
    case DebugWindowKind::Memory: return Fit({0, memoryTop, right, desktop.y}, desktop);
    case DebugWindowKind::Fpu: {
        const tv::TPoint size{kFpuLinesWidth + kFrame, kFpuLinesHeight + kFrame};
        // At the bottom left, where the source window can give up rows
        // for it: the stack beside the registers leaves no column wide
        // enough for it.
        const int top = std::max(0, desktop.y - size.y);
        return Fit({0, top, size.x, desktop.y}, desktop);
    }
    case DebugWindowKind::Output: break;
    }
    return Fit({0, 0, right, memoryTop}, desktop);
}

} // namespace kestrel
