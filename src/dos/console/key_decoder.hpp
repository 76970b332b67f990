#pragma once
// Turns the bytes a terminal sends for keys (xterm-style escape sequences
// with modifiers, UTF-8 characters, control codes) into PC keys. Ctrl+\ is
// the terminal's stand-in for Ctrl+Break, which terminals do not send.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dos/bios/key_stroke.hpp"
#include "dos/console/code_page.hpp"

namespace kestrel::dos {

class KeyDecoder {
public:
    static constexpr uint8_t kBreakCharacter = 0x1C;  // Ctrl+\ .

    explicit KeyDecoder(const CodePage& codePage) : codePage_(codePage) {}

    // Decodes what it can; an incomplete sequence waits for more bytes.
    void Feed(std::span<const uint8_t> bytes, std::vector<KeyStroke>& keys);
    // Ends a sequence that no more bytes have completed: a lone Escape is
    // the Escape key.
    void Flush(std::vector<KeyStroke>& keys);
    bool HasPending() const { return !pending_.empty(); }

private:
    // Decodes one key from the front of pending_; the number of bytes used,
    // or 0 when more are needed.
    std::size_t DecodeOne(std::vector<KeyStroke>& keys, bool final);
    std::size_t DecodeEscape(std::vector<KeyStroke>& keys, bool final);
    std::size_t DecodeUtf8(std::vector<KeyStroke>& keys, bool final);

    const CodePage& codePage_;
    std::string pending_;
};

} // namespace kestrel::dos
