/*
 * Parses command-line text into the drive byte and the blank-padded name and extension of an FCB,
 * and moves the caller's text past what it used. ParseFcbName skips leading blanks, takes an
 * optional "X:" drive, and then fills the name and extension through ParseField. When a part is
 * absent, the option bits decide whether it is blanked or left as it was. The result reports
 * success, wildcards or a bad drive.
 */
#include "dos/files/fcb_name.hpp"

#include <algorithm>

#include "dos/files/dos_path.hpp"

namespace kestrel::dos {

namespace {

// These characters are skipped before a name only under kSkipSeparators, but they always end a
// name.
bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ';' || ch == ',' || ch == '=' || ch == '+'; }

bool EndsName(char ch) {
    return IsSeparator(ch) || ch == '.' || ch == ':' || ch == '/' || ch == '\\' || ch == '"' || ch == '[' ||
           ch == ']' || ch == '|' || ch == '<' || ch == '>' || static_cast<unsigned char>(ch) < 0x20;
}

// Fills one blank-padded field from the text; true when it holds a wildcard.
bool ParseField(std::string_view& text, uint8_t* field, std::size_t width) {
    std::fill(field, field + width, ' ');
    bool wildcards = false;
    std::size_t i = 0;
    // Characters past the field's width are still used up, so "LONGFILENAME.TXT" stores LONGFILE
    // and stops at the dot.
    while (!text.empty() && !EndsName(text.front())) {
        const char ch = text.front();
        text.remove_prefix(1);
        if (i >= width) {
            continue; // DOS drops what does not fit
        }
        // An asterisk fills the rest of the field with '?', so "A*" gives A followed by seven
        // question marks.
        if (ch == '*') {
            std::fill(field + i, field + width, '?');
            i = width;
            wildcards = true;
        } else {
            wildcards = wildcards || ch == '?';
            field[i++] = static_cast<uint8_t>(DosUpper(ch));
        }
    }
    return wildcards;
}

} // namespace

uint8_t ParseFcbName(std::string_view& text, FcbName& fcb, uint8_t options) {
    const bool skipSeparators = (options & fcb_parse::kSkipSeparators) != 0;
    auto skipped = [&](char ch) { return ch == ' ' || ch == '\t' || (skipSeparators && IsSeparator(ch)); };
    while (!text.empty() && skipped(text.front())) {
        text.remove_prefix(1);
    }
    uint8_t result = kFcbNameOk;
    if (text.size() >= 2 && text[1] == ':') {
        const char letter = DosUpper(text[0]);
        // Any letter gets its number counting from 1, so the drive byte is written even when the
        // drive is then rejected.
        fcb[0] = static_cast<uint8_t>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0);
        result = letter == 'C' ? kFcbNameOk : kFcbNameBadDrive; // drive C: is the only one
        text.remove_prefix(2);
    } else if ((options & fcb_parse::kKeepDrive) == 0) {
        fcb[0] = 0;
    }
    bool wildcards = false;
    if (!text.empty() && !EndsName(text.front())) {
        wildcards = ParseField(text, fcb.data() + 1, 8);
    } else if ((options & fcb_parse::kKeepName) == 0) {
        std::fill(fcb.begin() + 1, fcb.begin() + 9, ' ');
    }
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        // The call comes before "|| wildcards" so that the extension is always parsed and the text
        // always moves past it.
        wildcards = ParseField(text, fcb.data() + 9, 3) || wildcards;
    } else if ((options & fcb_parse::kKeepExtension) == 0) {
        std::fill(fcb.begin() + 9, fcb.end(), ' ');
    }
    // A bad drive outranks wildcards in the result.
    if (result == kFcbNameOk && wildcards) {
        result = kFcbNameWildcards;
    }
    return result;
}

} // namespace kestrel::dos
