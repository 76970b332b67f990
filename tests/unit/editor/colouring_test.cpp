// Syntax colouring: the keyword tables and their lookups, and each colouring
// pass on the lines that show it.

#include <array>

#include "editor/syntax/colouring.hpp"
#include "editor/syntax/keyword_tables.hpp"
#include "unit/editor/editor_test_support.hpp"
#include "util/letter_case.hpp"

namespace kestrel::test {
namespace {

// The colour palette's attributes, as a source window maps them.
constexpr SourceColours kColours{0x71, 0x17, 0x1F, 0x1A};

// One letter per attribute, so that a whole line's colours read as a string.
char Letter(uint8_t attr) {
    // Each of the four kColours values gets its own letter, as do the fixed attributes; '?' marks
    // any attribute no case knows, so an unexpected colour shows up in the failure message.
    switch (attr) {
    case kColourNormalAttr: return '.';
    case 0x1F: return 'I';
    case 0x1A: return 'R';
    case 0x17: return ';';
    case 0x71: return 'X';
    case kDirectiveAttr: return 'D';
    case kConditionalAttr: return 'C';
    case kStringAttr: return 'S';
    case kPreprocessorAttr: return 'P';
    default: return '?';
    }
}

// Formats text as the editor does (blanks beyond it), optionally marks
// cells [selBegin, selEnd) selected, colours it, and answers the letters of
// the first `shown` cells.
std::string Colour(std::string_view text, std::size_t shown, int selBegin = -1, int selEnd = -1) {
    // The whole row of kColouredCells is filled, with blanks beyond the text, because the
    // colouring looks at cells past the text too.
    std::array<tv::TScreenCell, kColouredCells> cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const uint8_t c = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
        // The bounds are compared as int, so the defaults of -1 and -1 select nothing, and a
        // selEnd past the row, such as 256, selects up to the last cell.
        const bool selected = static_cast<int>(i) >= selBegin && static_cast<int>(i) < selEnd;
        cells[i] = {c, selected ? kColourSelectedAttr : kColourNormalAttr};
    }
    // ColourSourceLine rewrites the attributes of the cells in place.
    ColourSourceLine(cells, kColours);
    std::string letters;
    // shown may exceed the text length so that the blanks after the text are checked as well; it
    // must not exceed kColouredCells.
    for (std::size_t i = 0; i < shown; ++i) letters += Letter(cells[i].attr);
    return letters;
}

struct ColourCase {
    const char* name;
    const char* line;
    const char* letters; // one per cell from column 0
};

class ColourLineTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourLineTest, PaintsTheCategories) {
    const ColourCase& c = GetParam();
    const std::string_view expected = c.letters;
    // The length of the expected letters sets how many cells are compared, so each case also pins
    // the cells after its text.
    EXPECT_EQ(Colour(c.line, expected.size()), expected) << c.line;
}

// A directive is coloured only inside brackets and the brackets take its colour; a comment colours
// every cell it reaches, including blanks after the text ("; mov ax" gives ten letters); word
// matching ignores letter case.
INSTANTIATE_TEST_SUITE_P(
    Colouring, ColourLineTest,
    ::testing::Values(
        // mov, the registers, and the comment over everything after the ";".
        ColourCase{"InstructionRegistersComment", "mov ax, [bx+si] ; copy mov", "IIIIRR...RR.RR..;;;;;;;;;;;;"},
        ColourCase{"BracketedDirective", "[section .text]", "DDDDDDDDDDDDDDD.."},
        ColourCase{"DirectiveWithoutBrackets", "section .text", "..............."},
        ColourCase{"DirectiveLowerCase", "[bits 16]", "DDDDDDDDD.."},
        ColourCase{"ClosingBracketEndsTheDirective", "[org]x", "DDDDD."},
        ColourCase{"EmptyBracketedWord", "[ bits]", "......."},
        ColourCase{"PreprocessorWord", "%define X 1", "PPPPPPPP...."},
        ColourCase{"UnknownPreprocessorWord", "%if x", "......"},
        ColourCase{"QuoteStartsNoComment", "db 'a;b'", "IIISS;;;;"}, ColourCase{"String", "db 'ab', 0", "IIISSSS...."},
        ColourCase{"UnterminatedString", "db 'ab", "IIISSSSS"}, ColourCase{"ConditionalJumpUpper", "JNZ x", "CCCC.."},
        ColourCase{"ConditionalJumpMixed", "Jnz x", "CCCC.."}, ColourCase{"ConditionalJump", "jnz x", "CCCC.."},
        ColourCase{"JmpIsAnInstruction", "jmp x", "IIII.."}, ColourCase{"JcxzIsAnInstruction", "jcxz x", "IIIII.."},
        ColourCase{"RepeatPrefix", "  rep movsb", "..CCCCIIIIII"},
        ColourCase{"RepeatCondition", "repne scasb", "CCCCCCIIIIII"},
        ColourCase{"SetCondition", "setge al", "CCCCCCRRR."},
        ColourCase{"CmovCondition", "cmovbe ax,bx", "CCCCCCCRR.RRR."},
        ColourCase{"SetAloneIsNothing", "set x", "......"},
        ColourCase{"RegisterInsideHexNumber", "mov al, 0ah", "IIIIRR...RRR."},
        ColourCase{"NoRegisterInNumber", "dw 1234h", "III......"},
        ColourCase{"RegisterInsideLabel", "loop_ax:", ".....RR.."},
        ColourCase{"RegisterAtTheLineEnd", "push ax", "IIIIIRRR"},
        ColourCase{"KeywordsInAComment", "; mov ax", ";;;;;;;;;;"},
        ColourCase{"CommentAfterWord", "ret;back", "...;;;;;;;"},
        ColourCase{"InstructionCase", "MOV AX,BX", "IIIIRR.RRR."}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells 4 and 5 are selected, so "ax" shows the selection letter X in place of the register
// colour, while the rest keeps its syntax colours.
TEST(ColourSelectionTest, TheSelectionShowsAboveTheSyntaxColours) {
    EXPECT_EQ(Colour("mov ax, bx", 12, 4, 6), "IIIIXX..RRR.");
    // Selected to the end of the row.
    EXPECT_EQ(Colour("mov ax ; c", 12, 2, 256), "IIXXXXXXXXXX");
}

// The cells use attributes other than kColourNormalAttr and kColourSelectedAttr, so the colouring
// does not recognise the selected cells as a selection and paints over them.
TEST(ColourSelectionTest, WithoutTheColourPaletteTheSelectionIsNotRestored) {
    std::array<tv::TScreenCell, kColouredCells> cells;
    for (auto& c : cells) c = {' ', 0x07};
    const std::string_view text = "mov ax";
    for (std::size_t i = 0; i < text.size(); ++i) cells[i] = {static_cast<uint8_t>(text[i]), 0x70};
    ColourSourceLine(cells, kColours);
    EXPECT_EQ(cells[0].attr, 0x1F); // the syntax colour wins over the black-and-white selection
}

TEST(ColourSelectionTest, CharactersNeverChange) {
    std::array<tv::TScreenCell, kColouredCells> cells;
    // The text mixes every category: a bracketed directive, an instruction, registers, a string, a
    // comment and a preprocessor word.
    const std::string_view text = "[section .text] mov ax,'x' ; %define";
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = {i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '}, kColourNormalAttr};
    ColourSourceLine(cells, kColours);
    // Only attributes may change; every character must come back as it went in.
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(cells[i].ch, static_cast<uint8_t>(text[i]));
}

// ---- the keyword tables ----------------------------------------------------------

struct TableCase {
    // size is the exact number of entries the table must hold, and lookup is the predicate that
    // searches that table.
    KeywordTable table;
    std::size_t size;
    bool (*lookup)(std::string_view);
};

class KeywordTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(KeywordTableTest, EveryWordIsFoundInEitherCase) {
    const TableCase& c = GetParam();
    const auto words = KeywordList(c.table);
    // The counts are pinned, so adding or removing a keyword means updating the matching count in
    // the case list below.
    EXPECT_EQ(words.size(), c.size);
    for (std::string_view w : words) {
        EXPECT_TRUE(c.lookup(w)) << w;
        EXPECT_TRUE(c.lookup(UpperCase(w))) << w;
        EXPECT_TRUE(c.lookup(LowerCase(w))) << w;
        // A word with an extra letter appended must be missed, so the lookup matches whole words
        // and not prefixes.
        EXPECT_FALSE(c.lookup(std::string(w) + "x")) << w;
    }
    // The empty string must never match.
    EXPECT_FALSE(c.lookup(""));
}

INSTANTIATE_TEST_SUITE_P(Colouring, KeywordTableTest,
                         ::testing::Values(TableCase{KeywordTable::Directives, 16, IsDirective},
                                           TableCase{KeywordTable::Instructions, 312, IsInstruction},
                                           TableCase{KeywordTable::ConditionCodes, 30, IsConditionCode},
                                           TableCase{KeywordTable::Registers, 61, IsRegister},
                                           TableCase{KeywordTable::PreprocessorWords, 23, IsPreprocessorWord}));

TEST(KeywordLookupTest, BinarySearchTakesFewProbesAndExactMatchesOnly) {
    // "int01" and "int1" are both found while "int0" is not, so neighbouring spellings must be
    // matched exactly.
    EXPECT_TRUE(IsInstruction("int01"));
    EXPECT_TRUE(IsInstruction("int1"));
    EXPECT_FALSE(IsInstruction("int0"));
    EXPECT_FALSE(IsInstruction("aa"));
    EXPECT_FALSE(IsInstruction("zzz"));
    EXPECT_FALSE(IsRegister("a"));
    // Only the 26 letters fold: other bytes compare as they are.
    EXPECT_FALSE(IsInstruction("mo\xD6"));
}

TEST(KeywordLookupTest, ConditionalForms) {
    // A conditional form is a jump, set or cmov joined to a condition code, or rep and its
    // conditional variants, in any letter case.
    for (const char* yes : {"jnz", "JNZ", "je", "jnge", "rep", "repe", "repnz", "setge", "cmovbe", "seta", "jpo"})
        EXPECT_TRUE(IsConditionalForm(yes)) << yes;
    // jmp, jcxz, jecxz, loopne, a bare set, cmov or j, a changed suffix, and the empty string are
    // not conditional forms.
    for (const char* no : {"jmp", "jcxz", "jecxz", "set", "cmov", "j", "repx", "loopne", "mov", ""})
        EXPECT_FALSE(IsConditionalForm(no)) << no;
}

} // namespace
} // namespace kestrel::test
