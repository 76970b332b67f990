#include "dos/hardware/video_timing.hpp"

namespace kestrel::dos {

namespace {

constexpr int64_t kFrameNanoseconds = 1'000'000'000 / 70;
constexpr int64_t kLines = 449;
constexpr int64_t kShownLines = 400;
constexpr int64_t kLineNanoseconds = kFrameNanoseconds / kLines;
// 640 of the 800 dot clocks of a line are shown.
constexpr int64_t kShownPartOfLine = kLineNanoseconds * 640 / 800;

} // namespace

uint8_t VideoInputStatus(std::chrono::nanoseconds time) {
    const int64_t inFrame = time.count() % kFrameNanoseconds;
    const int64_t line = inFrame / kLineNanoseconds;
    // The whole vertical blank counts as retrace: a real pulse of two lines
    // could be missed by a program the host preempts, costing it a frame.
    if (line >= kShownLines) {
        return video_status::kVerticalRetrace | video_status::kDisplayDisabled;
    }
    return inFrame % kLineNanoseconds >= kShownPartOfLine ? video_status::kDisplayDisabled : 0;
}

} // namespace kestrel::dos
