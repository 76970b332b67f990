#pragma once
// Lines of text in the window's normal colour, as the FPU window shows its
// registers; rows beyond the lines are blank.

#include <string>
#include <vector>

#include "tv/views/view.hpp"

namespace kestrel {

class TTextLinesView : public tv::TView {
public:
    explicit TTextLinesView(const tv::TRect& bounds);

    void SetLines(std::vector<std::string> lines);

    void Draw() override;
    tv::TPalette GetPalette() const override;

private:
    std::vector<std::string> lines_;
};

} // namespace kestrel
