/*
 * Checks that the index topics of 8086HELP.HLP and 8087HELP.HLP each list every listed mnemonic as
 * a cross reference whose text is that mnemonic and which leads to a real topic. A further test
 * keeps the two lists in step with the syntax-colouring table, allowing exactly the named
 * exceptions. A small built help file shows that IndexedMnemonics drops references to missing
 * topics and lowers the case of their text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/help_contexts.hpp"
#include "editor/syntax/keyword_tables.hpp"
#include "help_compiler/help_file_writer.hpp"
#include "unit/help_compiler/temp_folder.hpp"
#include "unit/help_content/help_content_checks.hpp"

namespace kestrel::testing {
namespace {

// What the DOS machine runs: the 8086's and the 80186's instructions, with
// NASM's names for their 16-bit forms (pushaw, iretw, ...), and the 80386's
// and the 80486's real-mode additions: the doubleword forms that have names
// of their own (cwde, movsd, pushad, ...), SETcc in every spelling, the bit
// operations, MOVZX and MOVSX, LFS/LGS/LSS, BSWAP, XADD, CMPXCHG and CPUID.
const std::vector<std::string> kIntegerMnemonics{
    "aaa",    "aad",   "aam",    "aas",    "adc",     "add",    "and",    "bound",  "bsf",    "bsr",    "bswap",
    "bt",     "btc",   "btr",    "bts",    "call",    "cbw",    "cdq",    "clc",    "cld",    "cli",    "cmc",
    "cmp",    "cmpsb", "cmpsd",  "cmpsw",  "cmpxchg", "cpuid",  "cwd",    "cwde",   "daa",    "das",    "dec",
    "div",    "enter", "hlt",    "idiv",   "imul",    "in",     "inc",    "insb",   "insd",   "insw",   "int",
    "int3",   "into",  "iret",   "iretd",  "iretw",   "ja",     "jae",    "jb",     "jbe",    "jc",     "jcxz",
    "je",     "jecxz", "jg",     "jge",    "jl",      "jle",    "jmp",    "jna",    "jnae",   "jnb",    "jnbe",
    "jnc",    "jne",   "jng",    "jnge",   "jnl",     "jnle",   "jno",    "jnp",    "jns",    "jnz",    "jo",
    "jp",     "jpe",   "jpo",    "js",     "jz",      "lahf",   "lds",    "lea",    "leave",  "les",    "lfs",
    "lgs",    "lock",  "lodsb",  "lodsd",  "lodsw",   "loop",   "loope",  "loopne", "loopnz", "loopz",  "lss",
    "mov",    "movsb", "movsd",  "movsw",  "movsx",   "movzx",  "mul",    "neg",    "nop",    "not",    "or",
    "out",    "outsb", "outsd",  "outsw",  "pop",     "popa",   "popad",  "popaw",  "popf",   "popfd",  "popfw",
    "push",   "pusha", "pushad", "pushaw", "pushf",   "pushfd", "pushfw", "rcl",    "rcr",    "rep",    "repe",
    "repne",  "repnz", "repz",   "ret",    "retf",    "rol",    "ror",    "sahf",   "sal",    "sar",    "sbb",
    "scasb",  "scasd", "scasw",  "seta",   "setae",   "setb",   "setbe",  "setc",   "sete",   "setg",   "setge",
    "setl",   "setle", "setna",  "setnae", "setnb",   "setnbe", "setnc",  "setne",  "setng",  "setnge", "setnl",
    "setnle", "setno", "setnp",  "setns",  "setnz",   "seto",   "setp",   "setpe",  "setpo",  "sets",   "setz",
    "shl",    "shld",  "shr",    "shrd",   "stc",     "std",    "sti",    "stosb",  "stosd",  "stosw",  "sub",
    "test",   "wait",  "xadd",   "xchg",   "xlatb",   "xor"};

// Every instruction of the 8087, the 80287 and the 80387.
const std::vector<std::string> kFloatMnemonics{
    "f2xm1",  "fabs",    "fadd",   "faddp",   "fbld",   "fbstp",   "fchs",   "fclex",  "fcom",    "fcomp",   "fcompp",
    "fcos",   "fdecstp", "fdisi",  "fdiv",    "fdivp",  "fdivr",   "fdivrp", "feni",   "ffree",   "fiadd",   "ficom",
    "ficomp", "fidiv",   "fidivr", "fild",    "fimul",  "fincstp", "finit",  "fist",   "fistp",   "fisub",   "fisubr",
    "fld",    "fld1",    "fldcw",  "fldenv",  "fldl2e", "fldl2t",  "fldlg2", "fldln2", "fldpi",   "fldz",    "fmul",
    "fmulp",  "fnclex",  "fndisi", "fneni",   "fninit", "fnop",    "fnsave", "fnstcw", "fnstenv", "fnstsw",  "fpatan",
    "fprem",  "fprem1",  "fptan",  "frndint", "frstor", "fsave",   "fscale", "fsetpm", "fsin",    "fsincos", "fsqrt",
    "fst",    "fstcw",   "fstenv", "fstp",    "fstsw",  "fsub",    "fsubp",  "fsubr",  "fsubrp",  "ftst",    "fucom",
    "fucomp", "fucompp", "fwait",  "fxam",    "fxch",   "fxtract", "fyl2x",  "fyl2xp1"};

// Words of the lists above that the syntax-colouring table does not hold:
// the lock prefix and the coprocessor's no-wait forms and fwait. The index
// must hold them all the same: Ctrl+F1 looks any word up there.
const std::set<std::string> kNotInColouringTable{"lock",   "fwait",  "fnclex", "fndisi",  "fneni",
                                                 "fninit", "fnsave", "fnstcw", "fnstenv", "fnstsw"};

// A word counts as in the table when either IsInstruction or IsConditionalForm accepts it.
bool InColouringTable(const std::string& word) { return IsInstruction(word) || IsConditionalForm(word); }

std::string ProgramFile(const std::string& name) { return std::string(KESTREL_PROGRAM_DIR) + "/" + name; }

// The ASSERT returns only from this helper: the test is marked failed and goes no further with the
// missing file.
void ExpectIndexed(const std::string& file, uint16_t index, const char* indexName,
                   const std::vector<std::string>& mnemonics) {
    const auto help = OpenHelp(ProgramFile(file));
    ASSERT_NE(help, nullptr) << "cannot open " << ProgramFile(file);
    const auto missing = MissingMnemonics(*help, index, mnemonics);
    EXPECT_TRUE(missing.empty()) << file << "'s index topic (" << indexName << ") lacks " << missing.size() << " of "
                                 << mnemonics.size() << " instructions (a cross reference whose text is the mnemonic, "
                                 << "leading to a topic): " << Joined(missing);
}

TEST(HelpContent, EveryIntegerInstructionTheDosMachineRunsIsIn8086HelpsIndex) {
    ExpectIndexed("8086HELP.HLP", hcIntegerOpcodes, "hcIntegerOpcodes", kIntegerMnemonics);
}

TEST(HelpContent, EveryCoprocessorInstructionIsIn8087HelpsIndex) {
    ExpectIndexed("8087HELP.HLP", hcFloatOpcodes, "hcFloatOpcodes", kFloatMnemonics);
}

// The sets are compared for equality, so the test fails both when a new word is missing from the
// table and when a word of kNotInColouringTable is in the table after all.
TEST(HelpMnemonicLists, HoldOnlyWordsOfTheColouringTableButTheNamedOnes) {
    std::set<std::string> outside;
    for (const auto* list : {&kIntegerMnemonics, &kFloatMnemonics})
        for (const std::string& word : *list)
            if (!InColouringTable(word)) outside.insert(word);
    EXPECT_EQ(outside, kNotInColouringTable);
}

TEST(HelpMnemonicCheck, FindsMnemonicsWhoseCrossReferenceLeadsToATopic) {
    TempFolder folder;
    ASSERT_TRUE(folder.Made());
    // The index lists MOV, Add and CMP; CMP's reference leads to no topic.
    const std::vector<HelpTopicRecord> topics{
        {{1}, {{true, "MOV Add\r"}, {false, "CMP\r"}}, {{10, 1, 3}, {11, 5, 3}, {99, 9, 3}}},
        {{10}, {{true, "move\r"}}, {}},
        {{11}, {{true, "add\r"}}, {}},
    };
    const auto bytes = WriteHelpFile(topics);
    const auto help = OpenHelp(folder.Write("T.HLP", std::string(bytes.begin(), bytes.end())));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(IndexedMnemonics(*help, 1), (std::map<std::string, uint16_t>{{"add", 11}, {"mov", 10}}));
    // cmp is missing because its reference leads nowhere, and div because it is not referenced at
    // all. Both keep their order from wanted.
    EXPECT_EQ(MissingMnemonics(*help, 1, {"mov", "add", "cmp", "div"}), (std::vector<std::string>{"cmp", "div"}));
}

} // namespace
} // namespace kestrel::testing
