/*
 * Builds the OSC 4 strings that ask for, set and restore the terminal's sixteen colour entries,
 * and judges the answers TerminalReplyFilter collected. AllEntries picks the last answer for each
 * entry 0..15. Both the restore and the VGA check give up unless every entry answered.
 */
#include "term/terminal_palette.hpp"

#include <array>
#include <cstdio>
#include <optional>

#include "term/terminal_colors.hpp"

namespace term {
namespace {

// ST, which ends each OSC.
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

void AppendEntry(std::string& out, int index, std::string_view colorText) {
    out += "\x1b]4;";
    out += std::to_string(index);
    out += ';';
    out += colorText;
    out += kStringTerminator;
}

// Each entry's last answer, when all sixteen answered.
std::optional<std::array<const PaletteReply*, kPaletteEntries>> AllEntries(std::span<const PaletteReply> replies) {
    std::array<const PaletteReply*, kPaletteEntries> entries{};
    for (const PaletteReply& reply : replies)
        if (reply.index >= 0 && reply.index < kPaletteEntries) entries[static_cast<size_t>(reply.index)] = &reply;
    for (const PaletteReply* entry : entries)
        if (entry == nullptr) return std::nullopt;
    return entries;
}

} // namespace

std::string PaletteQuery() {
    std::string out;
    for (int index = 0; index < kPaletteEntries; ++index) AppendEntry(out, index, "?");
    // Asked last: its answer shows that any palette answers have arrived, since the terminal
    // answers in order.
    out += kDeviceAttributesQuery;
    return out;
}

std::string VgaPaletteSetting() {
    std::string out;
    for (int index = 0; index < kPaletteEntries; ++index) {
        // ANSI entry i gets PC colour AnsiColorIndex(i). Entry 1 (ANSI red) gets VGA red, written
        // "rgb:aa/00/00": twelve characters and the terminator, within the sixteen.
        const Rgb rgb = VgaColor(AnsiColorIndex(static_cast<uint8_t>(index)));
        char colorText[16];
        std::snprintf(colorText, sizeof colorText, "rgb:%02x/%02x/%02x", rgb.r, rgb.g, rgb.b);
        AppendEntry(out, index, colorText);
    }
    return out;
}

std::string PaletteRestore(std::span<const PaletteReply> replies) {
    const auto entries = AllEntries(replies);
    if (!entries) return {};
    std::string out;
    for (int index = 0; index < kPaletteEntries; ++index)
        AppendEntry(out, index, (*entries)[static_cast<size_t>(index)]->color);
    return out;
}

bool ShowsVgaPalette(std::span<const PaletteReply> replies) {
    const auto entries = AllEntries(replies);
    if (!entries) return false;
    for (int index = 0; index < kPaletteEntries; ++index) {
        Rgb shown;
        // Compared after scaling to eight bits, so "rgb:aaaa/0000/0000" matches VGA red (170,0,0).
        if (!ParseRgbColor((*entries)[static_cast<size_t>(index)]->color, shown) ||
            shown != VgaColor(AnsiColorIndex(static_cast<uint8_t>(index))))
            return false;
    }
    return true;
}

} // namespace term
