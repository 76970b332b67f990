#pragma once
// The state of a paint pass: views write into the target grid only while
// the program paints; at any other time a write just asks for a repaint.

#include "tv/screen_buffer.hpp"

namespace tv {

struct TPaintContext {
    static TScreenBuffer* target; // non-null while painting
    static bool repaintRequested;
};

} // namespace tv
