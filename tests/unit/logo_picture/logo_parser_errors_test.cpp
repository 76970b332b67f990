#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "logo_picture/logo_compiler.hpp"

namespace kestrel::testing {
namespace {

// what names the case and becomes its test name. text follows kGood directly.
struct DescriptionFault {
    const char* what;
    std::string text;
    std::vector<std::string> expected; // every diagnostic, in order
};

// Makes gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DescriptionFault& fault, std::ostream* os) { *os << fault.what; }

// A palette and a glyph that the faulty lines can use.
const std::string kGood = "ramp 0 9 0,0,0 63,63,63\nglyph A\n#.\n.#\nend\n";

// Turns the diagnostics into their texts so the whole ordered list can be compared at once.
std::vector<std::string> Texts(const LogoDiagnostics& diagnostics) {
    std::vector<std::string> texts;
    for (const LogoDiagnostic& diagnostic : diagnostics) texts.push_back(diagnostic.Text());
    return texts;
}

class LogoDescriptionFault : public ::testing::TestWithParam<DescriptionFault> {};

TEST_P(LogoDescriptionFault, IsReportedAtItsLineAndNothingIsDrawn) {
    // kGood sets colours 0..9 and a two-by-two glyph A that the faulty lines can refer to.
    const LogoCompileResult result = CompileLogo("k.logo", kGood + GetParam().text);
    EXPECT_EQ(Texts(result.diagnostics), GetParam().expected);
    EXPECT_TRUE(result.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LogoDescriptionFault,
    ::testing::Values(
        DescriptionFault{"unknown_command", "\ncircle 1 2,2 3\n", {"k.logo:7: unknown command 'circle'"}},
        DescriptionFault{
            "ramp_without_colours", "ramp 10 20\n", {"k.logo:6: expected ramp FIRST LAST R,G,B [R,G,B...]"}},
        DescriptionFault{
            "ramp_index_too_big", "ramp 250 256 1,2,3\n", {"k.logo:6: colour index 256 is out of range 0..255"}},
        DescriptionFault{"ramp_backwards", "ramp 20 10 1,2,3\n", {"k.logo:6: ramp 20..10 runs backwards"}},
        DescriptionFault{
            "level_above_63", "ramp 10 10 1,64,3\n", {"k.logo:6: bad colour '1,64,3': write R,G,B, each 0..63"}},
        DescriptionFault{
            "colour_of_two_levels", "ramp 10 10 1,2\n", {"k.logo:6: bad colour '1,2': write R,G,B, each 0..63"}},
        DescriptionFault{
            "ramps_overlap", "ramp 5 12 1,2,3\n", {"k.logo:6: colour 5 is already set by the ramp at line 1"}},
        DescriptionFault{"paint_not_a_number", "polygon x 0,0 1,0 1,1\n", {"k.logo:6: bad colour index 'x'"}},
        DescriptionFault{"paint_of_three_parts",
                         "polygon 1-2-3 0,0 1,0 1,1\n",
                         {"k.logo:6: bad paint '1-2-3': write a colour index or FIRST-LAST"}},
        DescriptionFault{
            "paint_of_an_unset_colour", "polygon 3-12 0,0 1,0 1,1\n", {"k.logo:6: colour 10 is not set by any ramp"}},
        DescriptionFault{"polygon_of_two_points",
                         "polygon 1 0,0 1,1\n",
                         {"k.logo:6: expected polygon PAINT X,Y X,Y X,Y [X,Y...] (three points at least)"}},
        DescriptionFault{"point_of_one_number",
                         "polygon 1 0,0 1 1,1\n",
                         {"k.logo:6: bad point '1': write two numbers as X,Y, each within 10000 of 0"}},
        DescriptionFault{"point_with_junk",
                         "polygon 1 0,0 1,1x 2,2\n",
                         {"k.logo:6: bad point '1,1x': write two numbers as X,Y, each within 10000 of 0"}},
        DescriptionFault{"point_far_away",
                         "polygon 1 0,0 1,1 2,-1e6\n",
                         {"k.logo:6: bad point '2,-1e6': write two numbers as X,Y, each within 10000 of 0"}},
        DescriptionFault{"ellipse_without_radii", "ellipse 1 5,5\n", {"k.logo:6: expected ellipse PAINT CX,CY RX,RY"}},
        DescriptionFault{
            "ellipse_of_no_width", "ellipse 1 5,5 0,4\n", {"k.logo:6: radii '0,4' must be greater than 0 both ways"}},
        DescriptionFault{"text_without_word",
                         "text 1 0,0 4,4 2 0\n",
                         {"k.logo:6: expected text PAINT X,Y CELL_WIDTH,CELL_HEIGHT GAP SLANT WORD"}},
        DescriptionFault{"text_with_bad_slant",
                         "text 1 0,0 4,4 2 steep AA\n",
                         {"k.logo:6: bad slant 'steep': write a number within 10000 of 0"}},
        DescriptionFault{
            "text_of_a_letter_without_glyph", "\ntext 1 0,0 4,4 2 0 ABA\n", {"k.logo:7: no glyph for 'B'"}},
        DescriptionFault{"glyph_redefined", "glyph A\n#\nend\n", {"k.logo:6: glyph 'A' is already defined at line 2"}},
        DescriptionFault{
            "glyph_rows_of_two_widths", "glyph B\n##\n#\nend\n", {"k.logo:8: glyph row is 1 cells wide, the first 2"}},
        DescriptionFault{
            "glyph_unknown_cell", "glyph B\n#x\nend\n", {"k.logo:7: unknown cell 'x' in a glyph row: use . # L J F 7"}},
        DescriptionFault{"glyph_without_rows", "glyph B\nend\n", {"k.logo:7: glyph 'B' has no rows"}},
        DescriptionFault{"glyph_without_end", "glyph B\n##\n", {"k.logo:6: glyph 'B' has no end"}},
        DescriptionFault{"glyph_of_a_word", "glyph BC\n#\nend\n", {"k.logo:6: expected glyph and one character"}},
        DescriptionFault{"end_alone", "end\n", {"k.logo:6: end without a glyph to end"}},
        DescriptionFault{"every_fault_is_reported",
                         "ramp 300 1 1,1,1\npolygon 1 0,0\nbogus\n",
                         {"k.logo:6: colour index 300 is out of range 0..255",
                          "k.logo:7: expected polygon PAINT X,Y X,Y X,Y [X,Y...] (three points at least)",
                          "k.logo:8: unknown command 'bogus'"}}),
    [](const ::testing::TestParamInfo<DescriptionFault>& info) { return std::string(info.param.what); });

TEST(LogoDescription, NeedsAColour) {
    const LogoCompileResult result = CompileLogo("k.logo", "; nothing\n");
    EXPECT_EQ(Texts(result.diagnostics), std::vector<std::string>{"k.logo:1: no ramp sets any colour of the picture"});
}

TEST(LogoDescription, CommentsAndBlankLinesAreSkipped) {
    // A comment after ';' on a command line, leading spaces and a CR before the newline are all
    // accepted. "ramp 0 0" sets just colour 0, which the polygon paints.
    const LogoCompileResult result = CompileLogo(
        "k.logo", "; a comment\n\n  ramp 0 0 1,2,3 ; the only colour\r\npolygon 0 0,0 9,0 9,9 ; a square\n");
    // front() is only evaluated if Ok() is false.
    EXPECT_TRUE(result.Ok()) << Texts(result.diagnostics).front();
    EXPECT_FALSE(result.bytes.empty());
}

} // namespace
} // namespace kestrel::testing
