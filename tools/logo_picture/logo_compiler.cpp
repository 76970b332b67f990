/*
 * Parses the description into result.diagnostics and, only when that yields a description, renders
 * it and encodes the SPF bytes; otherwise the bytes stay empty.
 */
#include "logo_compiler.hpp"

#include "logo_parser.hpp"
#include "logo_renderer.hpp"
#include "spf_file.hpp"

namespace kestrel {

LogoCompileResult CompileLogo(const std::string& file, std::string_view text) {
    LogoCompileResult result;
    const auto description = ParseLogoDescription(file, text, result.diagnostics);
    if (description) result.bytes = EncodeSpf(RenderLogo(*description));
    return result;
}

} // namespace kestrel
