#pragma once
// The program's own screen over the whole terminal, as it would look
// without the IDE, until the user presses a key or clicks.

#include "util/screen/screen_frame.hpp"

namespace kestrel {

// Shows the frame at the top left (the rest black) and waits; the key or
// click that ends it is consumed.
void ShowUserScreen(const ScreenFrame& frame);

} // namespace kestrel
