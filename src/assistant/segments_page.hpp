#pragma once
// Page 3 of the ASM Assistant: the segments to declare.

#include <cstdint>

#include "dialogs/help_dialog.hpp"

namespace tv {
class TCheckBoxes;
}

namespace kestrel {

// The page's data record: the check boxes' bits.
struct TAsmAssistantSegmentsData {
    uint16_t Segments;
};
inline constexpr uint16_t kTextSegment = 1;
inline constexpr uint16_t kDataSegment = 2;
inline constexpr uint16_t kBssSegment = 4;

class TAsmAssistantSegmentsPage : public THelpDialog {
public:
    TAsmAssistantSegmentsPage();

    tv::TCheckBoxes* SegmentBoxes;
};

} // namespace kestrel
