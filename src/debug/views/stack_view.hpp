#pragma once
// The rows of the stack window: a word a row from SS:SP upward,
// "SP> SSSS:OOOO  WORD", the top of the stack marked SP>, the frame
// pointer's word BP>. The cursor keys, PgUp/PgDn and the mouse wheel
// scroll, Home goes back to the top. Words are read on Show and when scrolled, never while
// drawing.

#include <optional>
#include <vector>

#include "debug/views/memory_address.hpp"
#include "tv/views/view.hpp"

namespace kestrel {

class TStackView : public tv::TView {
public:
    TStackView(const tv::TRect& bounds, MemorySource& source);

    void Show(const I386Registers& registers);

    void Draw() override;
    void HandleEvent(tv::TEvent& event) override;
    void ChangeBounds(const tv::TRect& bounds) override;
    tv::TPalette GetPalette() const override;

private:
    SegmentedAddress FirstRow() const { return top_.Plus(2 * scrolled_); }
    void Read();
    void ScrollBy(int words);

    MemorySource& source_;
    SegmentedAddress top_; // SS:SP
    uint16_t framePointer_ = 0;
    int scrolled_ = 0; // words from SS:SP to the first row
    std::vector<std::optional<uint8_t>> bytes_;
};

} // namespace kestrel
