// File names parsed into an FCB as function 29h parses them.

#include <gtest/gtest.h>

#include <string>

#include "dos/files/fcb_name.hpp"

namespace kestrel::dos {
namespace {

// One parse by ParseFcbName. The FCB is written as 12 characters with the drive as a single digit,
// 0 for the default drive and 3 for C.
struct FcbCase {
    const char* text;
    uint8_t options;
    const char* before; // the FCB's 12 bytes beforehand (drive as a digit)
    uint8_t result;
    const char* after;    // its 12 bytes afterwards
    std::size_t consumed; // characters of the text taken
};

void PrintTo(const FcbCase& c, std::ostream* out) { *out << '"' << c.text << "\" with " << int{c.options}; }

// Turns a 12-character case string into FCB bytes, subtracting '0' from the first character to get
// the drive number.
FcbName FromText(const char* text) {
    FcbName fcb{};
    for (std::size_t i = 0; i < fcb.size(); ++i) {
        fcb[i] = static_cast<uint8_t>(i == 0 ? text[i] - '0' : text[i]);
    }
    return fcb;
}

class FcbNameTest : public testing::TestWithParam<FcbCase> {};

// ParseFcbName advances the string_view it is given, so the characters consumed are the drop in
// its size.
TEST_P(FcbNameTest, FillsTheFcbAsFunction29h) {
    const FcbCase& c = GetParam();
    std::string_view text = c.text;
    FcbName fcb = FromText(c.before);
    EXPECT_EQ(ParseFcbName(text, fcb, c.options), c.result);
    EXPECT_EQ(fcb, FromText(c.after));
    EXPECT_EQ(std::string_view(c.text).size() - text.size(), c.consumed);
}

// A drive, name and extension for the keep options to preserve.
constexpr const char* kOld = "9OLDNAME OLD";

// Leading spaces are skipped even with no options ("  c:Prog.c rest" consumes 10), but ";;x" needs
// kSkipSeparators. "*" fills the name with '?'. A bad drive is still stored (4 for D) and the name
// still parsed. Long parts are cut to 8.3 while all 17 characters are consumed. kKeepExtension
// keeps "OLD" but not the drive.
INSTANTIATE_TEST_SUITE_P(
    Names, FcbNameTest,
    testing::Values(FcbCase{"hello.txt", 0, kOld, kFcbNameOk, "0HELLO   TXT", 9},
                    FcbCase{"  c:Prog.c rest", 0, kOld, kFcbNameOk, "3PROG    C  ", 10},
                    FcbCase{";;x", 0, kOld, kFcbNameOk, "0           ", 0},
                    FcbCase{";;x", fcb_parse::kSkipSeparators, kOld, kFcbNameOk, "0X          ", 3},
                    FcbCase{"*.?a", 0, kOld, kFcbNameWildcards, "0?????????A ", 4},
                    FcbCase{"d:x", 0, kOld, kFcbNameBadDrive, "4X          ", 3},
                    FcbCase{"verylongname.text", 0, kOld, kFcbNameOk, "0VERYLONGTEX", 17},
                    FcbCase{".ext", fcb_parse::kKeepDrive | fcb_parse::kKeepName, kOld, kFcbNameOk, "9OLDNAME EXT", 4},
                    FcbCase{"new", fcb_parse::kKeepExtension, kOld, kFcbNameOk, "0NEW     OLD", 3}));

} // namespace
} // namespace kestrel::dos
