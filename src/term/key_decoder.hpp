#pragma once
// Turns the bytes a terminal sends into keys and mouse reports. Pure: bytes
// in, inputs out, no timing of its own. An Esc key and the start of an escape
// sequence look the same, so bytes that could still grow into a sequence stay
// pending until more arrive or the caller says none came in time
// (FlushPending), which lets a lone Esc through after a short delay.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "term/escape_sequence_keys.hpp"
#include "term/input.hpp"
#include "term/mouse_decoder.hpp"

namespace term {

struct KeyDecoderOptions {
    // What the Backspace key sends (the terminal's erase character). With
    // 0x7F, the other byte 0x08 is Ctrl+Backspace.
    uint8_t backspaceByte = 0x7F;
    KeyboardFlavor flavor = KeyboardFlavor::Xterm;
    // Whether the terminal was asked to bracket pastes: the text between
    // ESC [ 200 ~ and ESC [ 201 ~ then comes as one paste, not as keys.
    bool bracketedPaste = false;
};

class KeyDecoder {
public:
    explicit KeyDecoder(KeyDecoderOptions options = {}) : options_(options) {}

    // Decodes what the bytes complete; an unfinished sequence stays pending.
    void Feed(std::string_view bytes);
    // No more bytes came within the escape delay: pending bytes are taken as
    // typed (ESC alone is the Esc key, ESC [ is Alt+[, a cut-off sequence is
    // dropped).
    void FlushPending();
    // Bytes held inside a paste wait for the rest of it, never for the
    // escape delay.
    bool HasPending() const { return !pending_.empty() && !inPaste_; }

    // The next decoded input, oldest first.
    std::optional<Input> Next();
    bool HasInput() const { return !ready_.empty(); }

private:
    // How many bytes one input takes at the start of the pending bytes (0:
    // it is not complete yet) and what it decodes to (nothing: ignored bytes).
    struct Token {
        size_t length = 0;
        std::optional<Input> input;
    };

    void Decode(bool atEnd);
    // Takes the bytes of a paste in progress; answers how many it used.
    size_t TakePaste(std::string_view bytes);
    Token Parse(std::string_view bytes, bool atEnd);
    Token ParseEscape(std::string_view bytes, bool atEnd);
    // `extra`: Alt when an ESC came before the sequence.
    Token ParseCsi(std::string_view bytes, bool atEnd, KeyModifiers extra);
    Token ParseSs3(std::string_view bytes, bool atEnd, KeyModifiers extra);
    Token ParseCharacter(std::string_view bytes, size_t offset, KeyModifiers mods, bool atEnd);
    std::optional<Key> ByteKey(uint8_t byte, KeyModifiers mods) const;

    KeyDecoderOptions options_;
    MouseDecoder mouse_;
    std::string pending_;
    std::deque<Input> ready_;
    bool inPaste_ = false;
    bool pasteTruncated_ = false;
    std::string paste_;
};

// Decodes a whole byte string as if nothing followed it.
std::vector<Input> DecodeInput(std::string_view bytes, KeyDecoderOptions options = {});

} // namespace term
