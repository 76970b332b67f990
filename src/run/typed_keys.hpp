#pragma once
// The keyboard while a child runs with the screen kept (the assembler): the
// stop keys, Ctrl+C and Ctrl+\ (the terminal's stand-in for Ctrl+Break),
// ask to stop the child; everything else typed meanwhile stays the
// application's, in order, to be handled once the child has ended.

#include "sys/quiet_spawn.hpp"
#include "tv/app/event_queue.hpp"

namespace kestrel {

bool IsStopKey(const tv::TRawInput& input);

// Reads every input the device has now: the stop keys are taken, the rest is
// kept in the queue. Ending when the device asks the program to end (that
// request is kept too, so that the program ends by it afterwards).
TypedKeys TakeTypedKeys(tv::TEventQueue& events);

} // namespace kestrel
