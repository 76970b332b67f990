#pragma once
// Options > Assembler: the output format and the warnings NASM gives, kept
// in KESTREL.INI as ASSEMBLER OUTPUT_FORMAT and NASM_WARNING.

#include <cstdint>
#include <string>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

struct TAssemblerOptionsData {
    uint16_t OutputFormat; // 0..5, the radio button selected
    uint16_t Warnings;     // bit 0: too few macro parameters, bit 1: missing colon
};

class TAssemblerOptionsDialog : public THelpDialog {
public:
    TAssemblerOptionsDialog();
};

// Runs the dialog on the settings; writes them back unless cancelled.
void AssemblerOptions(const std::string& iniPath);

} // namespace kestrel
