#pragma once
// The editor's own command codes: what its key tables produce. Commands it
// shares with the menus and the status line (cmFind, cmGotoLine, ...) are in
// core/commands.hpp, the framework's standard ones in tv/commands.hpp.

#include <cstdint>

#include "core/commands.hpp"

namespace kestrel {

enum : uint16_t {
    cmCaretToViewBottom = 201,
    cmCaretToViewTop = 202,
    cmToggleAutoIndent = 203,
    // 204 is cmGotoLine, shared with the Search menu.
    cmScrollDown = 205,
    cmScrollUp = 206,
    cmCopyWord = 207,
    cmTabSettings = 208,
    cmTab = 209,

    cmMoveCharLeft = 500,
    cmMoveCharRight = 501,
    cmMoveWordLeft = 502,
    cmMoveWordRight = 503,
    cmMoveLineStart = 504,
    cmMoveLineEnd = 505,
    cmMoveLineUp = 506,
    cmMoveLineDown = 507,
    cmMovePageUp = 508,
    cmMovePageDown = 509,
    cmMoveTextStart = 510,
    cmMoveTextEnd = 511,
    cmNewLine = 512,
    cmDeleteCharLeft = 513,
    cmDeleteCharRight = 514,
    cmDeleteWord = 515,
    cmDeleteToLineStart = 516,
    cmDeleteToLineEnd = 517,
    cmDeleteLine = 518,
    cmToggleOverwrite = 519,
    cmStartSelection = 520,
    cmHideSelection = 521,
};

} // namespace kestrel
