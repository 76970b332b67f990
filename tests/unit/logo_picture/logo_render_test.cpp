/*
 * Parses small descriptions and renders them, then reads the palette indices of single pixels.
 * kGreys makes index 0 black, index 16 white and the indices between evenly spaced greys. So the
 * index a pixel gets shows how much of it a shape covered, or where it sits in a gradient. The
 * tests cover polygons, partial coverage, drawing order, gradients, ellipses, glyph text with half
 * cells and slant, and the SPF bytes EncodeSpf produces.
 */
#include <gtest/gtest.h>

#include <string>

#include "logo_picture/logo_parser.hpp"
#include "logo_picture/logo_renderer.hpp"
#include "logo_picture/spf_file.hpp"

namespace kestrel::testing {
namespace {

// A parse failure records a non-fatal failure and returns an empty picture. For that picture At
// answers -1 everywhere, so the later checks fail instead of reading out of range.
LogoPicture Render(const std::string& text) {
    LogoDiagnostics diagnostics;
    const auto description = ParseLogoDescription("t.logo", text, diagnostics);
    EXPECT_TRUE(description.has_value()) << (diagnostics.empty() ? "" : diagnostics.front().Text());
    return description ? RenderLogo(*description) : LogoPicture{};
}

int At(const LogoPicture& picture, int x, int y) {
    // -1 can never be a palette index, so it marks a picture of the wrong size.
    if (picture.pixels.size() != static_cast<std::size_t>(kLogoWidth) * kLogoHeight) return -1;
    return picture.pixels[static_cast<std::size_t>(y) * kLogoWidth + x];
}

// Black and white, and a grey ramp of 17 steps between them (0..16).
constexpr const char* kGreys = "ramp 0 16 0,0,0 63,63,63\n";

TEST(LogoRender, APolygonCoversThePixelsInsideItsEdges) {
    const LogoPicture picture = Render(std::string(kGreys) + "polygon 16 10,20 30,20 30,40 10,40\n");
    // Pixel x covers x..x+1, so a square from 10 to 30 fills columns 10..29 and rows 20..39.
    // Column 30 and row 40 stay black.
    EXPECT_EQ(At(picture, 10, 20), 16);
    EXPECT_EQ(At(picture, 29, 39), 16);
    EXPECT_EQ(At(picture, 9, 20), 0);
    EXPECT_EQ(At(picture, 30, 30), 0);
    EXPECT_EQ(At(picture, 20, 40), 0);
}

TEST(LogoRender, APixelHalfCoveredTakesTheColourHalfWay) {
    const LogoPicture picture = Render(std::string(kGreys) + "polygon 16 10.5,20 30,20 30,40 10.5,40\n");
    // The edge at 10.5 covers half of column 10, giving 0 + 0.5 * 16 = 8. Column 11 is wholly
    // inside.
    EXPECT_EQ(At(picture, 10, 30), 8);
    EXPECT_EQ(At(picture, 11, 30), 16);
}

// A full-picture polygon in 4, then a triangle in 12 with its right angle at 110,100.
TEST(LogoRender, LaterShapesCoverEarlierOnes) {
    const LogoPicture picture =
        Render(std::string(kGreys) + "polygon 4 0,0 320,0 320,200 0,200\npolygon 12 100,100 110,100 110,110\n");
    EXPECT_EQ(At(picture, 0, 0), 4);
    // 109,100 lies above the triangle's diagonal from 100,100 to 110,110, so it is inside. 100,109
    // lies below that diagonal and keeps the background's 4.
    EXPECT_EQ(At(picture, 109, 100), 12);
    EXPECT_EQ(At(picture, 100, 109), 4);
}

TEST(LogoRender, AGradientRunsFromTheShapesTopToItsBottom) {
    // Paint 0-16 runs the ramp from the shape's top row at 0 to its bottom row at 199 at 16. Each
    // row is at least as light as the one above it.
    const LogoPicture picture = Render(std::string(kGreys) + "polygon 0-16 0,0 320,0 320,200 0,200\n");
    EXPECT_EQ(At(picture, 5, 0), 0);
    EXPECT_EQ(At(picture, 5, 199), 16);
    for (int y = 1; y < kLogoHeight; ++y) ASSERT_GE(At(picture, 5, y), At(picture, 5, y - 1)) << "row " << y;
}

TEST(LogoRender, AnEllipseFillsAroundItsCentre) {
    // Radii 20,10 around 100,50. At 117,58 the offsets are 17/20 and 8/10, and 0.85² + 0.8² ≈ 1.36
    // exceeds 1. At 100,61 the offset 11 exceeds the radius 10.
    const LogoPicture picture = Render(std::string(kGreys) + "ellipse 16 100,50 20,10\n");
    EXPECT_EQ(At(picture, 100, 50), 16);
    EXPECT_EQ(At(picture, 118, 50), 16);
    EXPECT_EQ(At(picture, 100, 58), 16);
    EXPECT_EQ(At(picture, 117, 58), 0); // inside the bounding box, outside the ellipse
    EXPECT_EQ(At(picture, 100, 61), 0);
}

// Glyph A fills its top-left and bottom-right cells. Glyph B is one J cell.
constexpr const char* kDiagonalGlyph = "glyph A\n#.\n.#\nend\nglyph B\nJ\nend\n";

TEST(LogoRender, TextFillsTheFullCellsOfItsGlyphs) {
    const LogoPicture picture = Render(std::string(kGreys) + kDiagonalGlyph + "text 16 100,50 10,10 5 0 AA\n");
    // Cells are 10 by 10 from 100,50. A's top-left cell spans 100..109 by 50..59 and its
    // bottom-right cell 110..119 by 60..69. The top-right cell at 115,55 stays empty.
    EXPECT_EQ(At(picture, 105, 55), 16);
    EXPECT_EQ(At(picture, 115, 55), 0);
    EXPECT_EQ(At(picture, 115, 65), 16);
    // A is two cells, 20 pixels wide, and the gap adds 5, so the second A starts at x 125. Its
    // top-left cell spans 125..134.
    EXPECT_EQ(At(picture, 130, 55), 16); // the second letter, after 20 pixels and the gap
}

TEST(LogoRender, AHalfCellIsTheTriangleOfItsCorner) {
    const LogoPicture picture = Render(std::string(kGreys) + kDiagonalGlyph + "text 16 100,50 20,20 0 0 B\n");
    // The single 20-by-20 J cell spans 100..119 by 50..69. Only its lower-right triangle is
    // filled.
    EXPECT_EQ(At(picture, 117, 67), 16); // lower right
    EXPECT_EQ(At(picture, 102, 52), 0);  // upper left
}

TEST(LogoRender, SlantLeansTheTopsOfLettersToTheRight) {
    // Slant 1 shifts each row right by its height above the bottom. Row 55 is 15 above 70, so the
    // top-left cell 100..109 moves to 115..124. Row 65 is 5 above 70, so the bottom-right cell
    // 110..119 also lands at 115..124.
    const LogoPicture picture = Render(std::string(kGreys) + kDiagonalGlyph + "text 16 100,50 10,10 0 1 A\n");
    // The word's bottom is at 70: the top cell's middle row moves 15 pixels.
    EXPECT_EQ(At(picture, 120, 55), 16);
    EXPECT_EQ(At(picture, 105, 55), 0);
    EXPECT_EQ(At(picture, 115, 65), 16);
}

TEST(LogoSpf, HoldsThePaletteWithUnsetColoursBlackAndThePixels) {
    // Only indices 5 (10,20,30) and 7 (63,0,0) are set. The polygon from 0,0 to 1,1 covers just
    // pixel 0,0.
    const LogoPicture picture = Render("ramp 5 5 10,20,30\nramp 7 7 63,0,0\npolygon 7 0,0 1,0 1,1 0,1\n");
    const std::vector<uint8_t> bytes = EncodeSpf(picture);
    ASSERT_EQ(bytes.size(), kSpfSize);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
              (std::vector<uint8_t>{0x03, 'S', 'P', 'F', 0, 0, 0, 0, 0, 0}));
    // Index 5's levels are at bytes 25..27 and index 7's at 31..33, three per index after the
    // ten-byte header. Indices 0..4 and 6 are zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 10 + 3 * 8),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 0, 0, 0, 63, 0, 0}));
    EXPECT_EQ(bytes[778], 7); // the painted top-left pixel
    // Byte 779 is pixel 1,0, which the polygon does not cover.
    EXPECT_EQ(bytes[779], 5); // unpainted pixels take the nearest set colour
    EXPECT_EQ(bytes.back(), 5);
}

} // namespace
} // namespace kestrel::testing
