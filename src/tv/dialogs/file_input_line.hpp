#pragma once
// The file dialog's name input: while another control has the focus it shows
// the entry focused in the file list (a directory followed by "/" and the
// wildcard).

#include <string>

#include "tv/controls/input_line.hpp"

namespace tv {

class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect& bounds, int maxLen, const std::string& wildCard);

    void HandleEvent(TEvent& event) override;

private:
    const std::string& wildCard_;
};

} // namespace tv
