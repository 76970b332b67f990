#pragma once
// Building the error window afresh from NASM.LOG: after every assembly and
// from the Window menu's "~E~rror information".

namespace kestrel {

class TMainApp;

// Replaces any error window by a new one, the desktop's bottom ten rows to
// begin with; the desktop is then tiled and the focus goes back to the
// window that had it.
void ShowErrorInformation(TMainApp& app);

} // namespace kestrel
