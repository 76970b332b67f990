// The logo the build drew into the program directory, read as the program
// will read it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "logo_picture/logo_compiler.hpp"
#include "logo_picture/logo_parser.hpp"
#include "logo_picture/logo_renderer.hpp"
#include "logo_picture/logo_text_layout.hpp"
#include "logo_picture/spf_file.hpp"
#include "sys/whole_file.hpp"

namespace kestrel::testing {
namespace {

// Path of the logo's description in the source tree. SetUp reads it, and the tests parse or
// compile it to compare against the built picture.
const std::string kSourcePath = std::string(KESTREL_SOURCE_DIR) + "/data/logo/kestrel.logo";

// SetUp loads the built KESTREL.SPF from the program directory and then its description. A failed
// ASSERT in SetUp ends that test before its body runs, so every body can rely on bytes_ and
// source_ being filled.
class KestrelLogoFile : public ::testing::Test {
protected:
    void SetUp() override {
        const FileReadResult file = ReadWholeFile(std::string(KESTREL_PROGRAM_DIR) + "/KESTREL.SPF");
        ASSERT_EQ(file.status, FileReadStatus::Read) << "the build draws KESTREL.SPF";
        bytes_.assign(file.bytes.begin(), file.bytes.end());
        const FileReadResult source = ReadWholeFile(kSourcePath);
        ASSERT_EQ(source.status, FileReadStatus::Read);
        source_ = source.bytes;
    }

    // Picture bytes start at kSpfPictureOffset and run row by row, kLogoWidth to a row. So (3, 2)
    // is at kSpfPictureOffset + 2 * kLogoWidth + 3. at() throws rather than reading past a short
    // file.
    uint8_t Pixel(int x, int y) const {
        return bytes_.at(kSpfPictureOffset + static_cast<std::size_t>(y) * kLogoWidth + x);
    }

    std::vector<uint8_t> bytes_;
    std::string source_;
};

TEST_F(KestrelLogoFile, HasTheSizeSignatureAndSixBitPalette) {
    // The render tests place the palette at byte 10 with three bytes per index and the first pixel
    // at byte 778. That gives 10 + 256 * 3 + 320 * 200 = 64778.
    ASSERT_EQ(bytes_.size(), 64778u);
    EXPECT_EQ(std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + 10),
              (std::vector<uint8_t>{0x03, 'S', 'P', 'F', 0, 0, 0, 0, 0, 0}));
    // Every palette byte is a six-bit level, so each of the 768 bytes between the two offsets must
    // be 0..63.
    for (std::size_t at = kSpfPaletteOffset; at < kSpfPictureOffset; ++at)
        ASSERT_LE(bytes_[at], 63) << "palette byte " << at - kSpfPaletteOffset;
}

TEST_F(KestrelLogoFile, IsDrawnInManyColours) {
    ASSERT_EQ(bytes_.size(), kSpfSize);
    // Distinct palette indices that the pixels use. More than 64 of them means the picture uses
    // more than a quarter of the 256 indices.
    const std::set<uint8_t> used(bytes_.begin() + kSpfPictureOffset, bytes_.end());
    EXPECT_GT(used.size(), 64u);
}

TEST_F(KestrelLogoFile, IsWhatItsDescriptionDrawsNow) {
    // Compiling the description as it stands must give the built file byte for byte. So a
    // KESTREL.SPF left over from an older description fails here.
    const LogoCompileResult result = CompileLogo(kSourcePath, source_);
    // The streamed message is only built when the check fails, so front() is read only in that
    // case.
    ASSERT_TRUE(result.Ok()) << result.diagnostics.front().Text();
    EXPECT_TRUE(result.bytes == bytes_);
}

// Every full cell of the name's letters shows a colour other than the one
// the picture has there without any text: no shape hides the name.
TEST_F(KestrelLogoFile, ShowsTheNameWhereItsDescriptionPutsIt) {
    ASSERT_EQ(bytes_.size(), kSpfSize);
    LogoDiagnostics diagnostics;
    auto description = ParseLogoDescription(kSourcePath, source_, diagnostics);
    ASSERT_TRUE(description.has_value());
    const LogoText* name = nullptr;
    // Keeps the last text shape whose word is KESTREL. name points into description->shapes, so it
    // stays valid only while that shape is not erased.
    for (const LogoShape& shape : description->shapes)
        if (const auto* text = std::get_if<LogoText>(&shape.form); text && text->word == "KESTREL") name = text;
    ASSERT_NE(name, nullptr) << "the description writes the name";
    // Erasing every text shape, not only the name, renders the picture as it would be with no text
    // at all. This comes after name is found, so the search still saw the text.
    std::erase_if(description->shapes,
                  [](const LogoShape& shape) { return std::holds_alternative<LogoText>(shape.form); });
    const LogoPicture background = RenderLogo(*description);

    std::string spelled;
    // The layout gives each letter's full-cell centres. Joining the letters in order proves the
    // layout yields all seven of KESTREL.
    for (const LogoLetterLayout& letter : LayOutLogoText(*name, description->font)) {
        spelled += letter.letter;
        ASSERT_FALSE(letter.fullCellCentres.empty());
        for (const LogoPoint centre : letter.fullCellCentres) {
            // Truncation picks the pixel that holds the centre, for example 12.5,40.7 becomes
            // pixel 12,40.
            const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
            ASSERT_TRUE(x >= 0 && x < kLogoWidth && y >= 0 && y < kLogoHeight)
                << letter.letter << " leaves the picture";
            // Colours are compared through the palettes rather than by index, so two indices with
            // the same R,G,B count as the same colour.
            const LogoColour shown = description->palette.colours[Pixel(x, y)];
            const LogoColour behind = background.palette.colours[background.pixels[y * kLogoWidth + x]];
            EXPECT_NE(shown, behind) << letter.letter << " at " << x << ',' << y;
        }
    }
    EXPECT_EQ(spelled, "KESTREL");
}

} // namespace
} // namespace kestrel::testing
