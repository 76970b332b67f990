#pragma once
// Ending the process by a signal as if it had never been caught, so that
// whoever started the program sees the real cause. Async-signal-safe.

namespace term {

// Puts back the signal's default action, unblocks it and raises it. Returns
// only when the default action does not end the process.
void RaiseWithDefaultAction(int signal);

} // namespace term
