#pragma once
// Turns the bytes a terminal sends for keys into PC keys as the keyboard BIOS
// gives them. The decoding of escape sequences and UTF-8 is the terminal
// layer's; this adds what a DOS program needs on top: Ctrl+\ as the
// terminal's stand-in for Ctrl+Break, the BIOS's own codes where the
// terminal library gives synthetic ones (Shift+Del and the like), and mouse
// reports kept apart from the keys for the mouse driver.

#include <cstdint>
#include <span>
#include <vector>

#include "dos/bios/key_stroke.hpp"
#include "dos/console/pointer_event.hpp"
#include "term/key_decoder.hpp"

namespace kestrel::dos {

class KeyDecoder {
public:
    static constexpr uint8_t kBreakCharacter = 0x1C; // Ctrl+\ .

    // Decodes what it can; an incomplete sequence waits for more bytes.
    // Mouse reports go to `pointer`, or nowhere without it.
    void Feed(std::span<const uint8_t> bytes, std::vector<KeyStroke>& keys,
              std::vector<PointerEvent>* pointer = nullptr);
    // Ends a sequence that no more bytes have completed: a lone Escape is
    // the Escape key.
    void Flush(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer = nullptr);
    bool HasPending() const { return decoder_.HasPending(); }

private:
    void Drain(std::vector<KeyStroke>& keys, std::vector<PointerEvent>* pointer);

    term::KeyDecoder decoder_;
};

} // namespace kestrel::dos
