/*
 * Carries the memo's text between its gap buffer and a dialog's data record, and leaves Tab to the
 * dialog. GetData writes the low length byte first, then the text before and after the gap;
 * SetData reads that layout back.
 */
#include "editor/text_memo.hpp"

#include <algorithm>
#include <cstring>

#include "tv/keys.hpp"

namespace kestrel {
namespace {

constexpr std::size_t kLengthBytes = 2;

} // namespace

std::size_t TTextMemo::DataSize() { return std::size_t{BufCapacity} + kLengthBytes; }

void TTextMemo::GetData(std::span<std::byte> rec) {
    if (rec.size() < kLengthBytes) return;
    rec[0] = static_cast<std::byte>(TextLen & 0xFF);
    rec[1] = static_cast<std::byte>(TextLen >> 8);
    std::span<std::byte> text = rec.subspan(kLengthBytes);
    const std::string_view parts[] = {TextBeforeGap(), TextAfterGap()};
    std::size_t at = 0;
    for (std::string_view part : parts) {
        const std::size_t n = std::min(part.size(), text.size() - at);
        std::memcpy(text.data() + at, part.data(), n);
        at += n;
    }
    // Only the buffer's share of the record is zeroed, and a record shorter than DataSize takes
    // just as much text as fits.
    const std::size_t end = std::min<std::size_t>(text.size(), BufCapacity);
    if (at < end) std::memset(text.data() + at, 0, end - at);
}

void TTextMemo::SetData(std::span<const std::byte> rec) {
    if (rec.size() < kLengthBytes) return;
    const std::size_t stated = std::to_integer<std::size_t>(rec[0]) | (std::to_integer<std::size_t>(rec[1]) << 8);
    // The length is capped by the record and the buffer: a stated 100 with only 3 text bytes
    // present copies 3.
    const auto length = static_cast<uint16_t>(std::min({stated, rec.size() - kLengthBytes, std::size_t{BufCapacity}}));
    std::memcpy(TextBuf.data() + BufCapacity - length, rec.data() + kLengthBytes, length);
    SetTextLen(length);
}

tv::TPalette TTextMemo::GetPalette() const { return tv::TPalette("\x1A\x1B"); }

void TTextMemo::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbTab) return;
    TTextEditor::HandleEvent(event);
}

} // namespace kestrel
