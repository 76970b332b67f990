#pragma once
// Compiles the readable source of a string list (such as the status line's
// hints) into a TStringList.
//
// Source format, one entry per line:
//
//     # a comment: the first non-blank character is '#'
//     1020 Open a source file in a new edit window
//
// A line holds a decimal key (0 to 65535), one or more blanks or tabs, and
// the text up to the end of the line, trailing blanks removed. Blank lines
// and comments are skipped; CR LF line ends are accepted. Texts are plain
// printable ASCII, so the same bytes show the same on any code page, and at
// most 255 bytes long. Each key appears once.

#include <string>
#include <string_view>
#include <vector>

#include "tv/resources/string_list.hpp"

namespace tv {

struct TStringListSourceError {
    int line = 0; // 1-based
    std::string message;

    friend bool operator==(const TStringListSourceError&, const TStringListSourceError&) = default;
};

struct TStringListCompilation {
    TStringList list;                           // every well-formed entry
    std::vector<TStringListSourceError> errors; // in line order; empty on success

    bool Ok() const { return errors.empty(); }
};

TStringListCompilation CompileStringList(std::string_view source);

} // namespace tv
