// Terminal bytes for a DOS program, in pieces as reads happen to split
// them: the DOS console's decoder adds Ctrl+\ as Ctrl+Break and the BIOS's
// own codes on top of the terminal's decoder (fuzzed by key_decoder), and
// keeps mouse reports apart from the keys.

#include <algorithm>
#include <vector>

#include "dos/console/key_decoder.hpp"
#include "fuzz_target.hpp"

namespace {

using fuzz::Require;
using kestrel::dos::KeyDecoder;
using kestrel::dos::KeyStroke;
using kestrel::dos::PointerEvent;

constexpr uint8_t kShiftBits = kestrel::dos::shift::kLeftShift | kestrel::dos::shift::kCtrl | kestrel::dos::shift::kAlt;

struct Decoded {
    std::vector<KeyStroke> keys;
    std::vector<PointerEvent> pointer;
};

// Feeds the bytes in pieces of the given length (all at once for 0), then
// ends whatever sequence is left.
Decoded Decode(std::span<const uint8_t> bytes, std::size_t piece) {
    KeyDecoder decoder;
    Decoded out;
    for (std::size_t start = 0; start < bytes.size(); start += piece == 0 ? bytes.size() : piece) {
        decoder.Feed(bytes.subspan(start, std::min(bytes.size() - start, piece == 0 ? bytes.size() : piece)), out.keys,
                     &out.pointer);
    }
    decoder.Flush(out.keys, &out.pointer);
    Require(!decoder.HasPending());
    return out;
}

void FuzzDosKeyDecoder(std::span<const uint8_t> data) {
    if (data.empty()) return;
    const std::size_t piece = 1 + data[0] % 8;
    const std::span<const uint8_t> bytes = data.subspan(1);
    const Decoded whole = Decode(bytes, 0);
    // Every Ctrl+\ is one break request, whatever it stands inside.
    const auto breaks =
        std::count_if(whole.keys.begin(), whole.keys.end(), [](const KeyStroke& k) { return k.ctrlBreak; });
    Require(breaks == std::count(bytes.begin(), bytes.end(), KeyDecoder::kBreakCharacter));
    for (const KeyStroke& key : whole.keys) Require((key.shiftState & ~kShiftBits) == 0);
    // How reads split the bytes changes nothing.
    const Decoded pieces = Decode(bytes, piece);
    Require(pieces.keys == whole.keys);
    Require(pieces.pointer.size() == whole.pointer.size());
}

fuzz::Registration g_registration{"dos_key_decoder",
                                  FuzzDosKeyDecoder,
                                  {"\x03"
                                   "ab\x1c\x1b[A\x1b[3;2~",
                                   "\x01\x1b[<0;10;5M\x1b[<0;10;5m\x1b[2;5~",
                                   "\x05\x1b\x1c\x1bOP\xc3\xa9\x1b[200~x\x1cy\x1b[201~",
                                   "\x02\x1b[1;3D\x7f\x1b\x7f\x1b[15;5~"}};

} // namespace
