#pragma once
// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ,
// whose default action ends the process on the spot: every unsaved window
// lost, the terminal left raw. Ignored, the write fails with EFBIG instead,
// and a save reports it as it reports any other write error. Programs the
// IDE starts get the signal's default back (see spawn_kit.hpp).

namespace kestrel {

void IgnoreFileSizeSignal();

} // namespace kestrel
