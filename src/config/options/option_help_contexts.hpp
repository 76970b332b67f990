#pragma once
// Help contexts of the option dialogs and their controls. The OK and Cancel
// buttons use the program-wide hcOKButton and hcCancelButton.

#include <cstdint>

namespace kestrel {

enum : uint16_t {
    hcParametersDialog = 3410,
    hcParametersInput = 3420,
    hcAssemblerDialog = 3500,
    hcOutputFormat = 3510,
    hcWarnings = 3520,
    hcDirectoriesDialog = 3530,
    hcIncludeDirectory = 3540,
    hcOutputDirectory = 3550,
    hcEnvironmentDialog = 3560,
    hcScreenSize = 3570,
    hcEditorOptions = 3580,
    hcStartupOptions = 3590,
};

} // namespace kestrel
