/*
 * Turns a PC text attribute into an SGR sequence, writing only what differs from the pen's known
 * attribute. Append chooses the path. At monochrome, AppendMonochrome writes bold, underline and
 * reverse. Otherwise, when blink_ is set, bit 7 is split off as blinking, colours are greyed at
 * BlackWhite, and AppendColors writes one escape holding whichever of foreground, background and
 * blink changed. AppendColor picks 256-colour, 24-bit or sixteen-colour codes, and always the
 * sixteen-colour ones when the terminal shows the VGA palette.
 */
#include "term/sgr_encoder.hpp"

#include "term/terminal_colors.hpp"

namespace term {
namespace {

constexpr uint8_t kBlinkBit = 0x80;

uint8_t Foreground(uint8_t attr) { return attr & 0x0F; }
uint8_t Background(uint8_t attr) { return static_cast<uint8_t>(attr >> 4); }

// Four bands of luminance. For example, blue has luminance 19 and becomes black, and yellow has
// 235 and becomes white.
uint8_t GreyOf(uint8_t pcColor) {
    const int luminance = Luminance(pcColor);
    if (luminance < 43) return 0x0;  // black
    if (luminance < 128) return 0x8; // dark grey
    if (luminance < 213) return 0x7; // light grey
    return 0xF;                      // white
}

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

} // namespace

uint8_t GreyAttribute(uint8_t attr) {
    const uint8_t bg = GreyOf(Background(attr));
    uint8_t fg = GreyOf(Foreground(attr));
    // Two different colours that fall into one grey would hide the text, so the text goes white on
    // the dark greys and black on the light ones. Blue on black (both grey 0x0) becomes white on
    // black. Equal colours stay equal.
    if (fg == bg && Foreground(attr) != Background(attr)) fg = (bg == 0x0 || bg == 0x8) ? 0xF : 0x0;
    return static_cast<uint8_t>(bg << 4 | fg);
}

void SgrEncoder::Append(std::string& out, uint8_t attr, std::optional<uint8_t> current) const {
    if (depth_ == ColorDepth::Monochrome) {
        // The whole attribute is compared, and any change rewrites the full sequence, because
        // AppendMonochrome always starts from 0.
        if (current && *current == attr) return;
        // With blinking on, bit 7 is taken off the background and passed as the blink flag.
        AppendMonochrome(out, blink_ ? static_cast<uint8_t>(attr & 0x7F) : attr, blink_ && (attr & kBlinkBit) != 0);
        return;
    }
    std::string_view blink;
    if (blink_) {
        const bool blinking = (attr & kBlinkBit) != 0;
        // For an unknown pen, the parameter is written only to turn blinking on, since the leading
        // 0 already clears it. For a known pen, it is written only when bit 7 changes; "25" turns
        // blinking off.
        if (!current ? blinking : blinking != ((*current & kBlinkBit) != 0)) blink = blinking ? "5" : "25";
        attr = static_cast<uint8_t>(attr & 0x7F);
        // The pen is masked too, so a change of blinking alone does not count as a change of
        // background.
        if (current) current = static_cast<uint8_t>(*current & 0x7F);
    }
    if (depth_ == ColorDepth::BlackWhite) {
        attr = GreyAttribute(attr);
        // Both are compared in grey, so attributes that differ only between colours of one grey
        // write nothing.
        if (current) current = GreyAttribute(*current);
    }
    AppendColors(out, attr, current, blink);
}

void SgrEncoder::AppendColors(std::string& out, uint8_t attr, std::optional<uint8_t> current,
                              std::string_view blink) const {
    const bool setForeground = !current || Foreground(*current) != Foreground(attr);
    const bool setBackground = !current || Background(*current) != Background(attr);
    if (!setForeground && !setBackground && blink.empty()) return;
    out += "\x1b[";
    bool first = true;
    const auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    // A pen of unknown state may carry bold or underline from elsewhere.
    if (!current) {
        separate();
        out += '0';
    }
    if (setForeground) {
        separate();
        AppendColor(out, Foreground(attr), false);
    }
    if (setBackground) {
        separate();
        AppendColor(out, Background(attr), true);
    }
    if (!blink.empty()) {
        separate();
        out += blink;
    }
    out += 'm';
}

void SgrEncoder::AppendColor(std::string& out, uint8_t pcColor, bool background) const {
    // A VGA palette sends every depth to the sixteen-colour codes.
    switch (vgaPalette_ ? ColorDepth::Color16 : depth_) {
    case ColorDepth::Color256:
        out += background ? "48;5;" : "38;5;";
        AppendNumber(out, Xterm256ColorIndex(pcColor));
        return;
    case ColorDepth::TrueColor: {
        const Rgb rgb = VgaColor(pcColor);
        out += background ? "48;2;" : "38;2;";
        AppendNumber(out, rgb.r);
        out += ';';
        AppendNumber(out, rgb.g);
        out += ';';
        AppendNumber(out, rgb.b);
        return;
    }
    default: {
        const uint8_t ansi = AnsiColorIndex(pcColor);
        // For example, PC 12 (light red) is ANSI 9, which gives 91 as text and 101 as background.
        const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        AppendNumber(out, base + (ansi & 0x07));
        return;
    }
    }
}

void SgrEncoder::AppendMonochrome(std::string& out, uint8_t attr, bool blinking) {
    // As a monochrome adapter shows attributes: a background brighter than the
    // text is reverse video, intensity is bold, blue text is underlined.
    const uint8_t fg = Foreground(attr);
    // Only three bits of background: its intensity is not shown.
    const uint8_t bg = Background(attr) & 0x07;
    // For example, light grey (170) behind black text (0) gives reverse video.
    const bool reverse = Luminance(bg) > Luminance(fg & 0x07);
    out += "\x1b[0";
    if (fg & 0x08) out += ";1";
    // Underline marks blue text, bright or not, unless the cell is reversed.
    if (!reverse && (fg & 0x07) == 1) out += ";4";
    if (reverse) out += ";7";
    if (blinking) out += ";5";
    out += 'm';
}

} // namespace term
