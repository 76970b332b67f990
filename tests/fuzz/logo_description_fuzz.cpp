// Logo descriptions from anywhere: the parser either reports what is wrong
// and gives nothing, or a description whose words lay out and whose picture
// is the size of the screen in colours it set.

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.hpp"
#include "logo_picture/logo_parser.hpp"
#include "logo_picture/logo_renderer.hpp"
#include "logo_picture/logo_text_layout.hpp"

namespace {

using namespace kestrel;

using fuzz::Require;

// Drawing takes milliseconds; one well-formed input in this many (by its
// length) is drawn, so that the smoke run stays short.
constexpr std::size_t kDrawEvery = 32;

void FuzzLogoDescription(std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    LogoDiagnostics diagnostics;
    const auto description = ParseLogoDescription("f.logo", text, diagnostics);
    Require(description.has_value() == diagnostics.empty());
    for (const LogoDiagnostic& diagnostic : diagnostics) Require(diagnostic.line >= 1);
    if (!description) return;
    for (const LogoShape& shape : description->shapes)
        if (const auto* word = std::get_if<LogoText>(&shape.form))
            Require(LayOutLogoText(*word, description->font).size() == word->word.size());
    if (data.size() % kDrawEvery != 0) return;
    const LogoPicture picture = RenderLogo(*description);
    Require(picture.pixels.size() == static_cast<std::size_t>(kLogoWidth) * kLogoHeight);
    for (const uint8_t pixel : picture.pixels) Require(picture.palette.defined[pixel]);
}

std::vector<std::string> Seeds() {
    return {
        "; a sky, a sun and a word\n"
        "ramp 0 15 0,0,8 20,10,40\nramp 16 16 63,50,10\n"
        "polygon 0-15 0,0 320,0 320,200 0,200\nellipse 16 160,120 40,30\n"
        "glyph A\nJ#L\n#.#\n###\n#.#\nend\n"
        "text 16-0 100,20 8,8 4 0.2 AAA\n",
        "ramp 0 1 0,0,0 63,63,63\nglyph B\n#F\n7J\nLF\nend\npolygon 1 -50,-50 400,10 10,300\ntext 1 0,0 1,1 0 -3 B\n",
    };
}

fuzz::Registration g_registration{"logo_description", FuzzLogoDescription, Seeds()};

} // namespace
