#pragma once
// Where each debugger window first opens on a desktop of a given size, so
// that the usual set shares the screen with a source window at the top
// left. On an 80x23 desktop:
//
//    +---------------------------+--FPU------+--Registers--+
//    |  source window            |           |             |
//    |                           |           +--Stack------+
//    +--Memory-------------------+-----------+             |
//    |                           |           |             |
//    +---------------------------------------+-------------+
//
// Registers and stack share the right edge, the memory window the bottom
// left; the FPU window opens at the bottom left over the memory window's
// place, and the output window over the source window's place.

#include "tv/geometry.hpp"

namespace kestrel {

enum class DebugWindowKind { Registers, Memory, Stack, Fpu, Output };

// `wide`: the registers window shows the 32-bit registers, which widens the
// right-hand column; give every window the same, so that they line up.
tv::TRect DebugWindowBounds(DebugWindowKind kind, tv::TPoint desktop, bool wide = false);

} // namespace kestrel
