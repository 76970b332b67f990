/*
 * Decodes a terminal's input bytes into key, mouse and paste inputs, keeping unused bytes in
 * pending_ and finished inputs in the ready_ queue. Feed appends bytes and runs Decode, which asks
 * Parse (or TakePaste while inside a bracketed paste) how many bytes the next input takes; a
 * length of zero stops the loop and leaves the rest pending. FlushPending runs Decode again with
 * atEnd set, so unfinished sequences become typed keys or are dropped. Next hands out inputs
 * oldest first, and mouse reports go through mouse_, which keeps the held buttons from one call to
 * the next.
 */
#include "term/key_decoder.hpp"

#include "term/bios_keys.hpp"
#include "term/paste_text.hpp"
#include "term/utf8_decoder.hpp"

namespace term {
namespace {

constexpr char kEsc = '\x1b';
// A control sequence longer than this is noise, not a key.
constexpr size_t kMaxSequenceLength = 48;
// ESC [ M and three bytes: a legacy mouse report.
constexpr size_t kX10ReportLength = 6;
// What ends a bracketed paste (ESC [ 200 ~ starts it).
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartParameter = 200;

bool IsParameterByte(char ch) { return ch >= 0x30 && ch <= 0x3F; }
bool IsIntermediateByte(char ch) { return ch >= 0x20 && ch <= 0x2F; }
bool IsFinalByte(char ch) { return ch >= 0x40 && ch <= 0x7E; }

KeyModifiers WithAlt(KeyModifiers mods) {
    mods.alt = true;
    return mods;
}

} // namespace

void KeyDecoder::Feed(std::string_view bytes) {
    pending_.append(bytes);
    Decode(false);
}

void KeyDecoder::FlushPending() { Decode(true); }

std::optional<Input> KeyDecoder::Next() {
    if (ready_.empty()) return std::nullopt;
    Input input = ready_.front();
    ready_.pop_front();
    return input;
}

// Used bytes are counted and erased once after the loop, so each token is parsed from a view into
// pending_ without shifting the string. When ParseCsi sees a paste start it sets inPaste_, so the
// next pass already sends the following bytes to TakePaste.
void KeyDecoder::Decode(bool atEnd) {
    size_t used = 0;
    while (used < pending_.size()) {
        if (inPaste_) {
            const size_t taken = TakePaste(std::string_view(pending_).substr(used));
            if (taken == 0) break;
            used += taken;
            continue;
        }
        const Token token = Parse(std::string_view(pending_).substr(used), atEnd);
        if (token.length == 0) break;
        used += token.length;
        if (token.input) ready_.push_back(*token.input);
    }
    pending_.erase(0, used);
}

size_t KeyDecoder::TakePaste(std::string_view bytes) {
    const auto keep = [&](std::string_view part) {
        // Room is zero once paste_ has reached kMaxPasteBytes; anything cut from a part marks the
        // paste as truncated.
        const size_t room = kMaxPasteBytes - std::min(kMaxPasteBytes, paste_.size());
        if (part.size() > room) pasteTruncated_ = true;
        paste_.append(part.substr(0, std::min(room, part.size())));
    };
    const size_t end = bytes.find(kPasteEnd);
    if (end != std::string_view::npos) {
        keep(bytes.substr(0, end));
        ready_.push_back(PasteInput(PasteFromUtf8(paste_, pasteTruncated_)));
        inPaste_ = false;
        pasteTruncated_ = false;
        paste_.clear();
        // Asks to give back the paste buffer, which can reach kMaxPasteBytes, between pastes.
        paste_.shrink_to_fit();
        // The bytes after the end marker are parsed as keys again, since inPaste_ is now false.
        return end + kPasteEnd.size();
    }
    // Hold back a tail that may be the start of the end marker.
    size_t hold = std::min(bytes.size(), kPasteEnd.size() - 1);
    while (hold > 0 && !kPasteEnd.starts_with(bytes.substr(bytes.size() - hold))) --hold;
    // Example: for the six bytes a b c ESC [ 2, hold shrinks from 5 to 3, because ESC [ 2 can
    // begin the end marker; "abc" is kept, 3 is returned, and the three held bytes stay pending
    // for the next Feed.
    keep(bytes.substr(0, bytes.size() - hold));
    return bytes.size() - hold;
}

KeyDecoder::Token KeyDecoder::Parse(std::string_view bytes, bool atEnd) {
    // Decode calls this only while bytes remain, so bytes[0] exists.
    if (bytes[0] == kEsc) return ParseEscape(bytes, atEnd);
    return ParseCharacter(bytes, 0, {}, atEnd);
}

KeyDecoder::Token KeyDecoder::ParseCharacter(std::string_view bytes, size_t offset, KeyModifiers mods, bool atEnd) {
    const auto lead = static_cast<uint8_t>(bytes[offset]);
    if (lead < 0x80) {
        auto key = ByteKey(lead, mods);
        return {offset + 1, key ? std::optional(KeyInput(*key)) : std::nullopt};
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(offset));
    switch (step.status) {
    // An unfinished character waits for more bytes; at the end the whole rest is consumed and
    // dropped, including any ESC before offset. An invalid byte is skipped alone, so the next byte
    // gets its own try.
    case Utf8Step::Status::Incomplete: return {atEnd ? bytes.size() : 0, std::nullopt};
    case Utf8Step::Status::Invalid: return {offset + 1, std::nullopt};
    case Utf8Step::Status::Complete: break;
    }
    auto key = CharacterKeyEvent(step.codePoint, mods);
    return {offset + step.length, key ? std::optional(KeyInput(*key)) : std::nullopt};
}

std::optional<Key> KeyDecoder::ByteKey(uint8_t byte, KeyModifiers mods) const {
    switch (byte) {
    case 0x08:
        // When Backspace sends DEL, a BS is Ctrl+H (terminals send the same
        // byte for Ctrl+Backspace, which arrives distinct only as an extended
        // key sequence). Ctrl+H must stay a letter so that it works after a
        // prefix key.
        if (options_.backspaceByte == 0x08) return NamedKeyEvent(NamedKey::Backspace, mods);
        // With Backspace sending 0x7F, the byte 0x08 becomes Ctrl plus the letter h.
        mods.ctrl = true;
        return CharacterKeyEvent('h', mods);
    default:
        // A line feed is Ctrl+J: Enter sends a carriage return in raw mode.
        return CodePointKeyEvent(byte, mods);
    }
}

KeyDecoder::Token KeyDecoder::ParseEscape(std::string_view bytes, bool atEnd) {
    const auto lone = [] { return Token{1, KeyInput(NamedKeyEvent(NamedKey::Escape, {}))}; };
    // A single ESC waits for a following byte unless the caller has flushed.
    if (bytes.size() < 2) return atEnd ? lone() : Token{};

    switch (bytes[1]) {
    case '[': return ParseCsi(bytes, atEnd, {});
    case 'O': return ParseSs3(bytes, atEnd, {});
    case kEsc: {
        // ESC before a whole sequence is Alt with that key (rxvt's Alt+cursor).
        if (bytes.size() < 3) return atEnd ? lone() : Token{};
        // Only the first ESC is the Esc key; the second one starts the next token.
        if (bytes[2] != '[' && bytes[2] != 'O') return lone();
        const auto rest = bytes.substr(1);
        Token inner = bytes[2] == '[' ? ParseCsi(rest, atEnd, WithAlt({})) : ParseSs3(rest, atEnd, WithAlt({}));
        // A zero length means the inner sequence is unfinished, and it keeps both ESCs pending.
        if (inner.length == 0) return inner;
        // The added 1 counts the leading ESC. Example: ESC ESC [ A gives an inner length of 3 and
        // a token of 4 bytes, with Alt added to the key.
        return {inner.length + 1, inner.input};
    }
    // ESC before any other byte: that character with Alt. Decoding starts at offset 1, so the
    // token length includes the ESC.
    default: return ParseCharacter(bytes, 1, WithAlt({}), atEnd);
    }
}

KeyDecoder::Token KeyDecoder::ParseCsi(std::string_view bytes, bool atEnd, KeyModifiers extra) {
    const auto altBracket = [&] { return ParseCharacter(bytes, 1, WithAlt({}), atEnd); };
    // ESC [ alone turns into Alt+[ once flushed.
    if (bytes.size() < 3) return atEnd ? altBracket() : Token{};

    if (bytes[2] == '[') {
        // The Linux console's F1..F5: ESC [ [ A .. E.
        if (bytes.size() < 4) return {atEnd ? bytes.size() : 0, std::nullopt};
        if (bytes[3] >= 'A' && bytes[3] <= 'E')
            return {4, KeyInput(NamedKeyEvent(FunctionKey(bytes[3] - 'A' + 1), extra))};
        // ESC [ [ followed by another byte: the first three bytes are dropped.
        return {3, std::nullopt};
    }
    if (bytes[2] == 'M') {
        // The three report bytes are raw values, not parameters. All six bytes are consumed even
        // when mouse_ rejects the report.
        if (bytes.size() < kX10ReportLength) return {atEnd ? bytes.size() : 0, std::nullopt};
        auto mouse = mouse_.X10Report(static_cast<uint8_t>(bytes[3]), static_cast<uint8_t>(bytes[4]),
                                      static_cast<uint8_t>(bytes[5]));
        return {kX10ReportLength, mouse ? std::optional(MouseInput(*mouse)) : std::nullopt};
    }

    // Scans past ESC [ for the final byte. A stray byte, or a sequence longer than
    // kMaxSequenceLength, drops the i bytes before it, and that byte is parsed anew.
    size_t i = 2;
    while (i < bytes.size()) {
        const char ch = bytes[i];
        // rxvt ends modified keys with '$', which is an intermediate byte by the rules.
        if (ch == '$' || IsFinalByte(ch)) break;
        if (!IsParameterByte(ch) && !IsIntermediateByte(ch)) return {i, std::nullopt};
        if (i >= kMaxSequenceLength) return {i, std::nullopt};
        ++i;
    }
    if (i == bytes.size()) return {atEnd ? bytes.size() : 0, std::nullopt};

    // Example: ESC [ 1 ; 5 A stops at i = 5, passes the parameters "1;5", and takes 6 bytes.
    const ControlSequence seq = ParseControlSequence(bytes.substr(2, i - 2), bytes[i]);
    const size_t length = i + 1;
    if (seq.prefix == '<' && (seq.final == 'M' || seq.final == 'm')) {
        // A final 'm' marks a button release.
        auto mouse = mouse_.SgrReport(seq.Param(0, 0), seq.Param(1, 1), seq.Param(2, 1), seq.final == 'm');
        return {length, mouse ? std::optional(MouseInput(*mouse)) : std::nullopt};
    }
    // The paste start counts only when bracketed paste was asked for. It gives no input of its
    // own.
    if (options_.bracketedPaste && seq.prefix == 0 && seq.final == '~' && seq.Param(0, 0) == kPasteStartParameter) {
        inPaste_ = true;
        return {length, std::nullopt};
    }
    auto key = CsiKeyEvent(seq, options_.flavor, extra);
    return {length, key ? std::optional(KeyInput(*key)) : std::nullopt};
}

KeyDecoder::Token KeyDecoder::ParseSs3(std::string_view bytes, bool atEnd, KeyModifiers extra) {
    const auto altO = [&] { return ParseCharacter(bytes, 1, WithAlt({}), atEnd); };
    size_t i = 2;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i == bytes.size()) {
        if (i == 2) return atEnd ? altO() : Token{};
        return {atEnd ? bytes.size() : 0, std::nullopt};
    }
    // Right after ESC O, a byte that is not a final byte makes this Alt+O, and that byte is parsed
    // next. After parameters, only the parameters are dropped.
    if (!IsFinalByte(bytes[i])) return i == 2 ? altO() : Token{i, std::nullopt};

    const ControlSequence seq = ParseControlSequence(bytes.substr(2, i - 2), bytes[i]);
    if (auto key = Ss3KeyEvent(seq, extra)) return {i + 1, KeyInput(*key)};
    // Not a key after all: Alt+Shift+O followed by an ordinary character.
    return i == 2 ? altO() : Token{i + 1, std::nullopt};
}

// A fresh decoder for each call, so no mouse button state carries over. Flushing at once makes a
// trailing ESC the Esc key.
std::vector<Input> DecodeInput(std::string_view bytes, KeyDecoderOptions options) {
    KeyDecoder decoder(options);
    decoder.Feed(bytes);
    decoder.FlushPending();
    std::vector<Input> inputs;
    while (auto input = decoder.Next()) inputs.push_back(*input);
    return inputs;
}

} // namespace term
