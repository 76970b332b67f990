/*
 * Holds the keyword tables the syntax colourer matches words against, and the lookups over them.
 * Each table is checked at compile time to be strictly ascending and is searched by halving.
 * Directives are compared in upper case and all other tables in lower case, so a word matches in
 * any case. Conditional forms are matched as one of a few prefixes followed by a condition code.
 */
#include "editor/syntax/keyword_tables.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "util/letter_case.hpp"

namespace kestrel {
// Tables laid out by hand, to be read as tables.
// clang-format off
namespace {

using namespace std::string_view_literals;

// 16 words of at most 9 characters.
constexpr std::array<std::string_view, 16> kDirectives{
    "ABSOLUTE"sv, "BITS"sv, "COMMON"sv, "ENDSTRUC"sv, "EXTERN"sv, "GLOBAL"sv, "GROUP"sv, "IEND"sv, "INC"sv,
    "INCLUDE"sv, "ISTRUC"sv, "ORG"sv, "SECTION"sv, "SEGMENT"sv, "STRUC"sv, "UPPERCASE"sv};

// 312 words of at most 12 characters.
constexpr std::array<std::string_view, 312> kInstructions{
    "aaa"sv, "aad"sv, "aam"sv, "aas"sv, "adc"sv, "add"sv, "and"sv, "arpl"sv, "bound"sv, "bsf"sv, "bsr"sv,
    "bswap"sv, "bt"sv, "btc"sv, "btr"sv, "bts"sv, "call"sv, "cbw"sv, "cdq"sv, "clc"sv, "cld"sv, "cli"sv,
    "clts"sv, "cmc"sv, "cmp"sv, "cmpsb"sv, "cmpsd"sv, "cmpsw"sv, "cmpxchg"sv, "cmpxchg486"sv, "cmpxchg8b"sv,
    "cpuid"sv, "cwd"sv, "cwde"sv, "daa"sv, "das"sv, "db"sv, "dd"sv, "dec"sv, "div"sv, "dq"sv, "dt"sv, "dw"sv,
    "emms"sv, "enter"sv, "equ"sv, "f2xm1"sv, "fabs"sv, "fadd"sv, "faddp"sv, "fbld"sv, "fbstp"sv, "fchs"sv,
    "fclex"sv, "fcmovb"sv, "fcmovbe"sv, "fcmove"sv, "fcmovnb"sv, "fcmovnbe"sv, "fcmovne"sv, "fcmovnu"sv,
    "fcmovu"sv, "fcom"sv, "fcomi"sv, "fcomip"sv, "fcomp"sv, "fcompp"sv, "fcos"sv, "fdecstp"sv, "fdisi"sv,
    "fdiv"sv, "fdivp"sv, "fdivr"sv, "fdivrp"sv, "feni"sv, "ffree"sv, "fiadd"sv, "ficom"sv, "ficomp"sv,
    "fidiv"sv, "fidivr"sv, "fild"sv, "fimul"sv, "fincstp"sv, "finit"sv, "fist"sv, "fistp"sv, "fisub"sv,
    "fisubr"sv, "fld"sv, "fld1"sv, "fldcw"sv, "fldenv"sv, "fldl2e"sv, "fldl2t"sv, "fldlg2"sv, "fldln2"sv,
    "fldpi"sv, "fldz"sv, "fmul"sv, "fmulp"sv, "fnop"sv, "fpatan"sv, "fprem"sv, "fprem1"sv, "fptan"sv,
    "frndint"sv, "frstor"sv, "fsave"sv, "fscale"sv, "fsetpm"sv, "fsin"sv, "fsincos"sv, "fsqrt"sv, "fst"sv,
    "fstcw"sv, "fstenv"sv, "fstp"sv, "fstsw"sv, "fsub"sv, "fsubp"sv, "fsubr"sv, "fsubrp"sv, "ftst"sv,
    "fucom"sv, "fucomi"sv, "fucomip"sv, "fucomp"sv, "fucompp"sv, "fxam"sv, "fxch"sv, "fxtract"sv, "fyl2x"sv,
    "fyl2xp1"sv, "hlt"sv, "ibts"sv, "icebp"sv, "idiv"sv, "imul"sv, "in"sv, "inc"sv, "incbin"sv, "insb"sv,
    "insd"sv, "insw"sv, "int"sv, "int01"sv, "int1"sv, "int3"sv, "into"sv, "invd"sv, "invlpg"sv, "iret"sv,
    "iretd"sv, "iretw"sv, "jcxz"sv, "jecxz"sv, "jmp"sv, "lahf"sv, "lar"sv, "lds"sv, "lea"sv, "leave"sv,
    "les"sv, "lfs"sv, "lgdt"sv, "lgs"sv, "lidt"sv, "lldt"sv, "lmsw"sv, "loadall"sv, "loadall286"sv, "lodsb"sv,
    "lodsd"sv, "lodsw"sv, "loop"sv, "loope"sv, "loopne"sv, "loopnz"sv, "loopz"sv, "lsl"sv, "lss"sv, "ltr"sv,
    "mov"sv, "movd"sv, "movq"sv, "movsb"sv, "movsd"sv, "movsw"sv, "movsx"sv, "movzx"sv, "mul"sv, "neg"sv,
    "nop"sv, "not"sv, "or"sv, "out"sv, "outsb"sv, "outsd"sv, "outsw"sv, "packssdw"sv, "packsswb"sv,
    "packuswb"sv, "paddb"sv, "paddd"sv, "paddsb"sv, "paddsw"sv, "paddusb"sv, "paddusw"sv, "paddw"sv, "pand"sv,
    "pandn"sv, "pcmpeqb"sv, "pcmpeqd"sv, "pcmpeqw"sv, "pcmpgtb"sv, "pcmpgtd"sv, "pcmpgtw"sv, "pmaddwd"sv,
    "pmulhw"sv, "pmullw"sv, "pop"sv, "popa"sv, "popad"sv, "popaw"sv, "popf"sv, "popfd"sv, "popfw"sv, "por"sv,
    "pslld"sv, "psllq"sv, "psllw"sv, "psrad"sv, "psraw"sv, "psrld"sv, "psrlq"sv, "psrlw"sv, "psubb"sv,
    "psubd"sv, "psubsb"sv, "psubsw"sv, "psubusb"sv, "psubusw"sv, "psubw"sv, "punpckhbw"sv, "punpckhdq"sv,
    "punpckhwd"sv, "punpcklbw"sv, "punpckldq"sv, "punpcklwd"sv, "push"sv, "pusha"sv, "pushad"sv, "pushaw"sv,
    "pushf"sv, "pushfd"sv, "pushfw"sv, "pxor"sv, "rcl"sv, "rcr"sv, "rdmsr"sv, "rdpmc"sv, "rdtsc"sv, "resb"sv,
    "resd"sv, "resq"sv, "rest"sv, "resw"sv, "ret"sv, "retf"sv, "retn"sv, "rol"sv, "ror"sv, "rsm"sv, "sahf"sv,
    "sal"sv, "salc"sv, "sar"sv, "sbb"sv, "scasb"sv, "scasd"sv, "scasw"sv, "sgdt"sv, "shl"sv, "shld"sv, "shr"sv,
    "shrd"sv, "sidt"sv, "sldt"sv, "smi"sv, "smsw"sv, "stc"sv, "std"sv, "sti"sv, "stosb"sv, "stosd"sv,
    "stosw"sv, "str"sv, "sub"sv, "test"sv, "times"sv, "umov"sv, "verr"sv, "verw"sv, "wait"sv, "wbinvd"sv,
    "wrmsr"sv, "xadd"sv, "xbts"sv, "xchg"sv, "xlatb"sv, "xor"sv};

// 30 words of at most 3 characters.
constexpr std::array<std::string_view, 30> kConditionCodes{
    "a"sv, "ae"sv, "b"sv, "be"sv, "c"sv, "e"sv, "g"sv, "ge"sv, "l"sv, "le"sv, "na"sv, "nae"sv, "nb"sv, "nbe"sv,
    "nc"sv, "ne"sv, "ng"sv, "nge"sv, "nl"sv, "nle"sv, "no"sv, "np"sv, "ns"sv, "nz"sv, "o"sv, "p"sv, "pe"sv,
    "po"sv, "s"sv, "z"sv};

// 61 words of at most 3 characters.
constexpr std::array<std::string_view, 61> kRegisters{
    "ah"sv, "al"sv, "ax"sv, "bh"sv, "bl"sv, "bp"sv, "bx"sv, "ch"sv, "cl"sv, "cr0"sv, "cr2"sv, "cr3"sv, "cr4"sv,
    "cs"sv, "cx"sv, "dh"sv, "di"sv, "dl"sv, "dr0"sv, "dr1"sv, "dr2"sv, "dr3"sv, "dr6"sv, "dr7"sv, "ds"sv,
    "dx"sv, "eax"sv, "ebp"sv, "ebx"sv, "ecx"sv, "edi"sv, "edx"sv, "es"sv, "esi"sv, "esp"sv, "fs"sv, "gs"sv,
    "mm0"sv, "mm1"sv, "mm2"sv, "mm3"sv, "mm4"sv, "mm5"sv, "mm6"sv, "mm7"sv, "si"sv, "sp"sv, "ss"sv, "st0"sv,
    "st1"sv, "st2"sv, "st3"sv, "st4"sv, "st5"sv, "st6"sv, "st7"sv, "tr3"sv, "tr4"sv, "tr5"sv, "tr6"sv, "tr7"sv};

// 23 words of at most 8 characters.
constexpr std::array<std::string_view, 23> kPreprocessorWords{
    "clear"sv, "define"sv, "elifctx"sv, "elifdef"sv, "elifnctx"sv, "elifndef"sv, "else"sv, "endif"sv, "endm"sv,
    "endmacro"sv, "error"sv, "idefine"sv, "ifctx"sv, "ifdef"sv, "ifnctx"sv, "ifndef"sv, "imacro"sv,
    "include"sv, "line"sv, "macro"sv, "pop"sv, "push"sv, "repl"sv};

// Scanned in order rather than by halving, so this list needs no ordering check. The first prefix
// a word starts with decides the result.
constexpr std::array<std::string_view, 4> kConditionalPrefixes{"cmov"sv, "j"sv, "rep"sv, "set"sv};

// Every table must be strictly ascending for the binary search to find each word.
template <std::size_t N>
constexpr bool StrictlyAscending(const std::array<std::string_view, N>& table) {
    // adjacent_find with greater_equal finds the first entry that is not below its successor.
    // Finding none means every entry is strictly below the next, which also rules out duplicates.
    return std::adjacent_find(table.begin(), table.end(), std::greater_equal<>{}) == table.end();
}
// A misordered or repeated entry fails the build, because otherwise the search could miss words
// that are in the table.
static_assert(StrictlyAscending(kDirectives));
static_assert(StrictlyAscending(kInstructions));
static_assert(StrictlyAscending(kConditionCodes));
static_assert(StrictlyAscending(kRegisters));
static_assert(StrictlyAscending(kPreprocessorWords));

} // namespace

// Gives read access to a table by its enum value.
std::span<const std::string_view> KeywordList(KeywordTable table) {
    switch (table) {
    case KeywordTable::Directives: return kDirectives;
    case KeywordTable::Instructions: return kInstructions;
    case KeywordTable::ConditionCodes: return kConditionCodes;
    case KeywordTable::Registers: return kRegisters;
    case KeywordTable::PreprocessorWords: return kPreprocessorWords;
    }
    // Reached only for a value outside the listed cases; the empty span then never matches in
    // TableHolds.
    return {};
}

// Searches by halving over the inclusive bounds low..high, using string_view::compare, so a table
// must be sorted in that byte order. Example: "bx" in the 61 registers: middle 30 is "edi", above,
// so high becomes 29. Middle 14 is "cx", above, so high becomes 13. Middle 6 is "bx", found.
bool TableHolds(std::span<const std::string_view> table, std::string_view word) {
    if (table.empty()) return false;
    int low = 0;
    int high = static_cast<int>(table.size()) - 1;
    for (;;) {
        const int middle = (low + high) / 2;
        const int order = table[static_cast<std::size_t>(middle)].compare(word);
        if (order == 0) return true;
        // Tested after the compare so a range of one entry still checks that entry; with no match
        // there, the word is absent.
        if (low >= high) return false;
        // A negative order means the middle entry sorts before the word, so the word can only lie
        // above it.
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
}

// Directives are stored in upper case, so the word is upper-cased; the other tables hold
// lower-case words and are matched against the lower-cased word.
bool IsDirective(std::string_view word) { return TableHolds(kDirectives, UpperCase(word)); }
bool IsInstruction(std::string_view word) { return TableHolds(kInstructions, LowerCase(word)); }
bool IsConditionCode(std::string_view word) { return TableHolds(kConditionCodes, LowerCase(word)); }
bool IsRegister(std::string_view word) { return TableHolds(kRegisters, LowerCase(word)); }
bool IsPreprocessorWord(std::string_view word) { return TableHolds(kPreprocessorWords, LowerCase(word)); }

// Example: "JNZ" lowers to "jnz", starts with "j", and "nz" is a condition code, so the result is
// true. "jmp" leaves "mp", which is not a code, so it is false. "repne" leaves "ne", which is
// true.
bool IsConditionalForm(std::string_view word) {
    const std::string lower = LowerCase(word);
    for (std::string_view prefix : kConditionalPrefixes) {
        if (!std::string_view(lower).starts_with(prefix)) continue;
        // Bare "rep" leaves an empty rest, which no condition code equals, so it is accepted here
        // before the table lookup.
        if (prefix == "rep"sv && lower.size() == prefix.size()) return true;
        return TableHolds(kConditionCodes, std::string_view(lower).substr(prefix.size()));
    }
    return false;
}

// clang-format on
} // namespace kestrel
