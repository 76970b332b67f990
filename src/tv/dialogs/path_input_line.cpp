#include "tv/dialogs/path_input_line.hpp"

#include "tv/text/name_text.hpp"

namespace tv {

void TPathInputLine::SetPath(std::string_view path) {
    shown_ = ShownName(path);
    path_ = std::string(path);
    // A text cut to MaxLen no longer matches shown_, so Path reads it as typed.
    SetText(shown_);
}

std::string TPathInputLine::Path() const { return Data == shown_ ? path_ : PathOfText(Data); }

} // namespace tv
