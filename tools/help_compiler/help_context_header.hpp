#pragma once
// The program's help contexts as the compiler learns them: the
// "hcName = number," lines of the enum in src/core/help_contexts.hpp, read as
// text so that a context added there is known without rebuilding anything.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help_diagnostic.hpp"

namespace kestrel {

struct HelpContextName {
    std::string name;
    uint16_t value = 0;
    int line = 0; // where the header defines it
};

struct HelpContextHeader {
    std::string path;
    int enumLine = 0;                      // the line that opens the enum
    std::vector<HelpContextName> contexts; // in the header's order

    const HelpContextName* Find(std::string_view name) const;
    const HelpContextName* FindValue(uint16_t value) const;
};

// Reads the contexts of the header's enum; nullopt, with a diagnostic, when
// it holds no enum of contexts or a line inside it cannot be read.
std::optional<HelpContextHeader> ParseHelpContextHeader(const std::string& path, std::string_view text,
                                                        HelpDiagnostics& diagnostics);

} // namespace kestrel
