#pragma once
// Reads a logo description (docs/logo-source.md). Every problem found goes
// to diagnostics with its line, and the rest of the text is still read, so a
// build reports them all at once.

#include <optional>
#include <string>
#include <string_view>

#include "logo_description.hpp"
#include "logo_diagnostic.hpp"

namespace kestrel {

// The description, or nothing when there was any problem.
std::optional<LogoDescription> ParseLogoDescription(const std::string& file, std::string_view text,
                                                    LogoDiagnostics& diagnostics);

} // namespace kestrel
