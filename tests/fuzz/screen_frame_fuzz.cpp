// Bytes from a headless machine's screen descriptor: the frame reader
// survives any stream, keeps less than a frame, reads the same frame
// however the stream is cut, and what it reads encodes to a frame it reads
// back unchanged.

#include <string>
#include <string_view>

#include "fuzz_target.hpp"
#include "util/screen/screen_frame.hpp"

namespace {

using fuzz::Require;
using kestrel::EncodeScreenFrame;
using kestrel::kScreenFrameSize;
using kestrel::ScreenFrame;
using kestrel::ScreenFrameReader;

void FuzzScreenFrame(std::span<const uint8_t> data) {
    ScreenFrameReader whole;
    whole.Feed(data);
    Require(whole.HeldBytes() < kScreenFrameSize);
    const auto latest = whole.TakeLatest();
    Require(!whole.TakeLatest());

    // The same bytes cut at a place the data chooses.
    const std::size_t cut = data.empty() ? 0 : data[0] * data.size() / 256;
    ScreenFrameReader pieces;
    pieces.Feed(data.subspan(0, cut));
    const auto early = pieces.TakeLatest();
    pieces.Feed(data.subspan(cut));
    const auto late = pieces.TakeLatest();
    Require((late ? late : early) == latest);

    if (latest) {
        const std::string bytes = EncodeScreenFrame(*latest);
        Require(bytes.size() == kScreenFrameSize);
        ScreenFrameReader again;
        again.Feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        Require(again.TakeLatest() == latest);
    }
}

std::string Seed(bool graphics) {
    ScreenFrame frame;
    frame.cells[0] = 'A';
    frame.cells[1] = 0x1F;
    frame.cursorRow = 3;
    frame.graphics = graphics;
    return EncodeScreenFrame(frame);
}

fuzz::Registration g_registration{
    "screen_frame", FuzzScreenFrame, {Seed(false), "xSF" + Seed(true), Seed(false).substr(0, 100) + Seed(true)}};

} // namespace
