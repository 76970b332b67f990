#pragma once
// An input line that holds a path. The line shows CP437 text, so a path put
// in it is shown through ShownName and typed text is read back through
// PathOfText. The path last put in is kept beside its shown text: a name
// with characters CP437 cannot show still names its own file as long as the
// text is not edited.

#include <string>
#include <string_view>

#include "tv/controls/input_line.hpp"

namespace tv {

class TPathInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;

    // Shows a path (bytes as on disk) and selects it all.
    void SetPath(std::string_view path);
    // The path the line names: the one SetPath put in while its text is
    // unchanged, else the text read as typed.
    std::string Path() const;

private:
    std::string shown_;
    std::string path_;
};

} // namespace tv
