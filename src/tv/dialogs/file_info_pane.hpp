#pragma once
// The bottom of the file dialog: the directory and wildcard being listed,
// and the name, size and time of the entry focused in the file list.

#include <string>

#include "tv/dialogs/search_rec.hpp"
#include "tv/views/view.hpp"

namespace tv {

class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // The directory and wildcard shown on the first line.
    std::string Path;
    TSearchRec FileBlock;
};

// "Jan 31, 1994   2:15pm": a modification time as the pane shows it.
std::string FormatFileTime(std::time_t time);

} // namespace tv
