/*
 * Wraps text in single quotes, writing each embedded quote as '\''; "it's" becomes 'it'\''s'.
 */
#include "assemble/shell_quote.hpp"

namespace kestrel {

std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

} // namespace kestrel
