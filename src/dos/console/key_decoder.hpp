#pragma once
// Turns the bytes a terminal sends for keys into PC keys as the keyboard BIOS
// gives them. The decoding of escape sequences and UTF-8 is the terminal
// layer's; this adds what a DOS program needs on top: Ctrl+\ as the
// terminal's stand-in for Ctrl+Break, and the BIOS's own codes where the
// terminal library gives synthetic ones (Shift+Del and the like).

#include <cstdint>
#include <span>
#include <vector>

#include "dos/bios/key_stroke.hpp"
#include "term/key_decoder.hpp"

namespace kestrel::dos {

class KeyDecoder {
public:
    static constexpr uint8_t kBreakCharacter = 0x1C; // Ctrl+\ .

    // Decodes what it can; an incomplete sequence waits for more bytes.
    void Feed(std::span<const uint8_t> bytes, std::vector<KeyStroke>& keys);
    // Ends a sequence that no more bytes have completed: a lone Escape is
    // the Escape key.
    void Flush(std::vector<KeyStroke>& keys);
    bool HasPending() const { return decoder_.HasPending(); }

private:
    void Drain(std::vector<KeyStroke>& keys);

    term::KeyDecoder decoder_;
};

} // namespace kestrel::dos
