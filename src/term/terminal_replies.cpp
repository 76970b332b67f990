/*
 * Separates the terminal's answers from keyboard input. Feed appends new bytes to held_ and copies
 * plain bytes out. At each ESC, ScanAnswer decides whether an OSC 4 colour or a DA1 answer starts
 * there; complete ones go to Take, and an unfinished tail stays in held_ for the next call. Take
 * counts DA1 answers and keeps palette colours that parse, which TakePaletteReplies hands over.
 * Release gives back what is held once no answers are expected. ParseRgbColor reads "rgb:" texts
 * for the palette code as well.
 */
#include "term/terminal_replies.hpp"

#include <charconv>
#include <utility>

#include "term/terminal_colors.hpp"

namespace term {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';
// Longer is not an answer to our questions; the bytes are passed on.
constexpr size_t kLongestAnswer = 64;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One channel of one to four hex digits, as a fraction of its full scale.
bool ParseChannel(std::string_view digits, uint8_t& value) {
    // At most four digits, so `full` is at most 65535 and number * 255 fits in unsigned.
    if (digits.empty() || digits.size() > 4) return false;
    unsigned number = 0;
    for (char c : digits)
        if (!IsHex(c)) return false;
    // The result is not checked: the digits are already known to be hex and too few to overflow.
    std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    const unsigned full = (1u << (4 * digits.size())) - 1;
    // Rounds to the nearest eight-bit value. For example, "f" gives 255, "8" gives (2040 + 7) / 15
    // = 136, and "80" gives 128.
    value = static_cast<uint8_t>((number * 255 + full / 2) / full);
    return true;
}

} // namespace

bool ParseRgbColor(std::string_view colorText, Rgb& color) {
    constexpr std::string_view kPrefix = "rgb:";
    if (!colorText.starts_with(kPrefix)) return false;
    colorText.remove_prefix(kPrefix.size());
    uint8_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The first two channels end at a slash and the last runs to the end, so "rgb:ff/8/0"
        // gives (255,136,0). Any trailing text makes the last channel fail.
        const size_t slash = i < 2 ? colorText.find('/') : colorText.size();
        if (slash == std::string_view::npos || !ParseChannel(colorText.substr(0, slash), channels[i])) return false;
        colorText.remove_prefix(i < 2 ? slash + 1 : slash);
    }
    color = {channels[0], channels[1], channels[2]};
    return true;
}

TerminalReplyFilter::Scan TerminalReplyFilter::ScanAnswer(std::string_view text, size_t& length) {
    if (text.size() < 2) return Scan::Incomplete;
    if (text[1] == ']') {
        // OSC 4 ; index ; colour, ended by ST (ESC \) or BEL.
        constexpr std::string_view kOpen = "\x1b]4;";
        // Compares only the bytes present. "ESC ] 4" so far is Incomplete, while "ESC ] 5" is
        // NotAnAnswer.
        if (!kOpen.starts_with(text.substr(0, kOpen.size()))) return Scan::NotAnAnswer;
        if (text.size() < kOpen.size()) return Scan::Incomplete;
        for (size_t i = kOpen.size(); i < text.size() && i < kLongestAnswer; ++i) {
            if (text[i] == kBell) {
                length = i + 1;
                return Scan::Complete;
            }
            if (text[i] == kEscape) {
                // An ESC as the last byte may be the start of ST.
                if (i + 1 == text.size()) return Scan::Incomplete;
                // An ESC followed by anything else ends the scan: those bytes are passed on as
                // keys.
                if (text[i + 1] != '\\') return Scan::NotAnAnswer;
                length = i + 2;
                return Scan::Complete;
            }
        }
        // After 64 bytes with no terminator the bytes are given up as plain input rather than held
        // forever.
        return text.size() < kLongestAnswer ? Scan::Incomplete : Scan::NotAnAnswer;
    }
    if (text[1] == '[') {
        // CSI ? digits and semicolons c
        if (text.size() < 3) return Scan::Incomplete;
        // Only "CSI ?" can be DA1; other CSI sequences, such as cursor keys, are passed on.
        if (text[2] != '?') return Scan::NotAnAnswer;
        for (size_t i = 3; i < text.size() && i < kLongestAnswer; ++i) {
            if (text[i] == 'c') {
                length = i + 1;
                return Scan::Complete;
            }
            // DA1 holds only digits and semicolons before 'c'; any other byte means the sequence
            // is not DA1.
            if (!(text[i] >= '0' && text[i] <= '9') && text[i] != ';') return Scan::NotAnAnswer;
        }
        return text.size() < kLongestAnswer ? Scan::Incomplete : Scan::NotAnAnswer;
    }
    return Scan::NotAnAnswer;
}

void TerminalReplyFilter::Take(std::string_view answer) {
    // ScanAnswer completes only for "ESC ]" or "ESC [", so the second byte tells which.
    if (answer[1] == '[') {
        ++deviceAttributes_;
        return;
    }
    // "ESC ] 4 ; index ; colour" and its terminator.
    std::string_view body = answer.substr(4);
    // BEL is one byte, ST two.
    body.remove_suffix(body.ends_with(kBell) ? 1 : 2);
    const size_t semicolon = body.find(';');
    if (semicolon == std::string_view::npos) return;
    int index = -1;
    const auto [end, error] = std::from_chars(body.data(), body.data() + semicolon, index);
    // The number must fill everything up to the semicolon, so "1x;..." is dropped.
    if (error != std::errc{} || end != body.data() + semicolon || index < 0 || index > 255) return;
    const std::string_view colorText = body.substr(semicolon + 1);
    Rgb color;
    // Only a plain colour is kept: it is written back to the terminal later.
    if (ParseRgbColor(colorText, color)) palette_.push_back({index, std::string(colorText)});
}

std::string TerminalReplyFilter::Feed(std::string_view bytes) {
    held_.append(bytes);
    std::string rest;
    std::string_view text = held_;
    while (!text.empty()) {
        const size_t escape = text.find(kEscape);
        // With no ESC, substr copies all that is left.
        rest.append(text.substr(0, escape));
        if (escape == std::string_view::npos) {
            text = {};
            break;
        }
        text.remove_prefix(escape);
        size_t length = 0;
        const Scan scan = ScanAnswer(text, length);
        if (scan == Scan::Incomplete) {
            // A lone ESC at the end is most likely the Esc key: the key
            // decoder times it. Answers come in one write.
            if (text.size() == 1) {
                rest += kEscape;
                text = {};
            }
            // Any other unfinished answer stays in held_ and is completed by the next Feed.
            break;
        }
        if (scan == Scan::Complete) {
            Take(text.substr(0, length));
            text.remove_prefix(length);
        } else {
            // Only the ESC is passed on. The scan resumes at the next byte, so the rest is copied
            // as plain text and any later ESC is checked again.
            rest += kEscape;
            text.remove_prefix(1);
        }
    }
    // What remains is the unfinished answer, or nothing.
    held_ = std::string(text);
    return rest;
}

// Leaves held_ empty, so the same bytes are not given out twice.
std::string TerminalReplyFilter::Release() { return std::exchange(held_, {}); }

// Leaves the list empty, so each answer is handed out once.
std::vector<PaletteReply> TerminalReplyFilter::TakePaletteReplies() { return std::exchange(palette_, {}); }

} // namespace term
