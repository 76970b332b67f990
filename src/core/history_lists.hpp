#pragma once
// The numbers of the input lines' history lists. Those of the options
// dialogs persist in the settings (settings::k...History); the others live
// for the run.

#include <cstdint>

namespace kestrel {

enum : uint8_t {
    hlFileNames = 1,
    hlChangeDirectory = 3,
    hlProgramParameters = 4,
    hlLineNumbers = 5,
    hlOutputDirectory = 6,
    hlIncludeDirectory = 7,
    hlSearchTexts = 10,
    hlReplaceTexts = 11,
    hlTabRulers = 14,
};

} // namespace kestrel
