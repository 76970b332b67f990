#pragma once
// The file dialog's name input: while another control has the focus it shows
// the entry focused in the file list (a directory followed by "/" and the
// wildcard). The entry's real name is kept beside the text it shows.

#include <string>

#include "tv/dialogs/path_input_line.hpp"

namespace tv {

class TFileInputLine : public TPathInputLine {
public:
    TFileInputLine(const TRect& bounds, int maxLen, const std::string& wildCard);

    void HandleEvent(TEvent& event) override;

private:
    const std::string& wildCard_;
};

} // namespace tv
