#pragma once
// From a logo description's text to the bytes of KESTREL.SPF.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logo_diagnostic.hpp"

namespace kestrel {

struct LogoCompileResult {
    std::vector<uint8_t> bytes; // empty when there was any problem
    LogoDiagnostics diagnostics;

    bool Ok() const { return diagnostics.empty(); }
};

LogoCompileResult CompileLogo(const std::string& file, std::string_view text);

} // namespace kestrel
