// The assembler's listing is read into where each line's code lies.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "assemble/listing_map.hpp"

namespace kestrel {
namespace {

// As nasm -l writes it for a .COM program with a macro, a %rep block, an
// included file, a string long enough to go on over several lines, and
// data and reservations in other sections.
constexpr std::string_view kListing =
    "     1                                  org 100h\n"
    "     2                                  %macro exit 1\n"
    "     3                                      mov ax, 4C00h | %1\n"
    "     4                                      int 21h\n"
    "     5                                  %endmacro\n"
    "     6                                  start:\n"
    "     7 00000000 BA[2C00]                    mov dx, msg\n"
    "     8 00000003 E80800                      call print_msg\n"
    "     9 00000006 90<rep 3h>                  times 3 nop\n"
    "    10                                      exit 2\n"
    "     3 00000009 B8024C              <1>  mov ax, 4C00h | %1\n"
    "     4 0000000C CD21                <1>  int 21h\n"
    "    11                                  %include \"inc.inc\"\n"
    "     1                              <1> print_msg:\n"
    "     2 0000000E B409                <1>     mov ah, 9\n"
    "     3 00000010 CD21                <1>     int 21h\n"
    "     4 00000012 C3                  <1>     ret\n"
    "    12 00000013 48656C6C6F20776F72-     msg db \"Hello world, this is a long string\", 13, 10, \"$\"\n"
    "    12 0000001C 6C642C207468697320-\n"
    "    12 00000025 69732061206C6F6E67-\n"
    "    12 0000002E 24                \n"
    "    13                                  %rep 2\n"
    "    14                                  inc ax\n"
    "    15                                  %endrep\n"
    "    14 0000002F 40                  <1> inc ax\n"
    "    14 00000030 40                  <1> inc ax\n"
    "    16 00000031 C3                      ret\n"
    "    17                                  section .data\n"
    "    18 00000000 0500                    val dw 5\n"
    "    19                                  section .bss\n"
    "    20 00000000 <res Ah>                buf resb 10\n";

TEST(ListingMapTest, LinesFindTheirCode) {
    const ListingMap map = ListingMap::Read(kListing);
    struct Case {
        ListingPlace place;
        std::optional<uint32_t> address;
    };
    const Case cases[] = {
        {{"", 7}, 0x100},        {{"", 8}, 0x103},         {{"", 9}, 0x106},
        {{"", 10}, 0x109},       // a macro's code is its invoking line's
        {{"", 3}, std::nullopt}, // not the macro's own lines
        {{"inc.inc", 2}, 0x10E}, {{"inc.inc", 4}, 0x112},  {{"inc.inc", 1}, std::nullopt},
        {{"", 12}, 0x113},       {{"", 14}, 0x12F},        // a %rep block's own line
        {{"", 16}, 0x131},       {{"", 18}, std::nullopt}, // data of another section
        {{"", 6}, std::nullopt},
    };
    // On failure, the streamed file and line show which place went wrong.
    for (const Case& c : cases) EXPECT_EQ(map.AddressOf(c.place), c.address) << c.place.file << ":" << c.place.line;
}

// A label takes the address of the first code after it. A local label is only found under its
// parent's name joined with a dot, as in main.again.
TEST(ListingMapTest, LabelsFindTheirPlace) {
    // .again and main both stand before the jmp at offset 0, so both resolve to 0x100.
    constexpr std::string_view kLocals = "     1                                  org 100h\n"
                                         "     2                                  main:\n"
                                         "     3                                  .again: ; a local label\n"
                                         "     4 00000000 EBFE                        jmp .again\n"
                                         "     5                                  exit equ 4Ch\n"
                                         "     6 00000002 C3                      done ret\n";
    const ListingMap locals = ListingMap::Read(kLocals);
    const ListingMap map = ListingMap::Read(kListing);
    struct Case {
        // The reference lets one table query both maps; both are declared above the array and
        // outlive the loop.
        const ListingMap& map;
        std::string_view name;
        std::optional<uint32_t> address;
    };
    const Case cases[] = {
        {map, "start", 0x100},        // a label alone on its line: the next code's place
        {map, "print_msg", 0x10E},    // in an included file
        {map, "msg", 0x113},          // data in the code section
        {map, "val", std::nullopt},   // another section's data
        {map, "buf", std::nullopt},   // a reservation elsewhere
        {map, "START", std::nullopt}, // names are case-sensitive
        {locals, "main", 0x100},
        {locals, "main.again", 0x100},
        {locals, ".again", std::nullopt},
        {locals, "exit", std::nullopt}, // a value, not a place
        {locals, "done", std::nullopt}, // an instruction after a name without a colon is not taken for a label
    };
    for (const Case& c : cases) EXPECT_EQ(c.map.LabelAddress(c.name), c.address) << c.name;
}

TEST(ListingMapTest, AddressesFindTheirLine) {
    const ListingMap map = ListingMap::Read(kListing);
    struct Case {
        uint32_t address;
        std::optional<ListingPlace> place;
    };
    const Case cases[] = {
        {0x100, ListingPlace{"", 7}},
        {0x102, ListingPlace{"", 7}},
        {0x108, ListingPlace{"", 9}},
        {0x10C, ListingPlace{"", 10}},
        {0x111, ListingPlace{"inc.inc", 3}},
        {0x12E, ListingPlace{"", 12}}, // the last byte of the long string
        {0x130, ListingPlace{"", 14}},
        {0x131, ListingPlace{"", 16}},
        {0x132, std::nullopt},
        {0xFF, std::nullopt},
        {0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(map.PlaceOf(c.address), c.place) << std::hex << c.address;
}

TEST(ListingMapTest, OrgMovesEveryAddress) {
    const ListingMap map = ListingMap::Read("     1                                  org 0x7C00\n"
                                            "     2 00000000 FA                      cli\n");
    EXPECT_EQ(map.AddressOf({"", 2}), 0x7C00u);
}

TEST(ListingMapTest, WhatIsNotAListingMapsNothing) {
    // None of these has a line number followed by eight hex digits and some bytes. 0000000G is not
    // hex, and the last text has an offset but no bytes, so no span is made.
    for (std::string_view text : {"", "\n\n", "garbage line\n", "     x 0000000G zz\n", "     7 00000000"}) {
        const ListingMap map = ListingMap::Read(text);
        EXPECT_TRUE(map.Spans().empty()) << text;
    }
}

TEST(ListingMapTest, CarriageReturnsAndNestedIncludes) {
    const ListingMap map = ListingMap::Read("     1                                  %include 'a.inc'\r\n"
                                            "     1                              <1> %include \"b.inc\"\r\n"
                                            "     1 00000000 90                  <2> nop\r\n"
                                            "     2 00000001 C3                  <1> ret\r\n"
                                            "     2 00000002 CC                      int3\r\n");
    EXPECT_EQ(map.PlaceOf(0x100), (ListingPlace{"b.inc", 1}));
    EXPECT_EQ(map.PlaceOf(0x101), (ListingPlace{"a.inc", 2}));
    EXPECT_EQ(map.PlaceOf(0x102), (ListingPlace{"", 2}));
}

// The listing of the assembler installed here reads as the fixture does,
// so that a change of its columns shows.
TEST(ListingMapTest, TheInstalledAssemblersListing) {
    // The shell's command -v fails when no nasm is on the path, so the test is skipped instead of
    // failed.
    if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
    // The process id in the name keeps runs that overlap apart.
    const auto dir = std::filesystem::temp_directory_path() / ("listing_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "inc.inc") << "print_msg:\n    mov ah, 9\n    int 21h\n    ret\n";
    // This program has no %rep and its string has no 13, 10, so its addresses differ from
    // kListing's. inc.inc's mov ah, 9 follows 3+3+3+2 bytes, which puts it at 0x10B.
    std::ofstream(dir / "main.asm") << "org 100h\n%macro exit 1\n    mov ax, 4C00h | %1\n    int 21h\n%endmacro\n"
                                       "start:\n    mov dx, msg\n    call print_msg\n    exit 2\n"
                                       "%include \"inc.inc\"\nmsg db \"Hello world, this is a long string$\"\n"
                                       "    ret\nsection .data\nval dw 5\n";
    // -f bin makes a flat binary, so org applies to the listed offsets, and -l writes the listing
    // that is read below.
    const std::string command = "cd '" + dir.string() + "' && nasm -f bin -l main.lst -o main.com main.asm";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream listing;
    // rdbuf copies the whole listing file into the stream in one step.
    listing << std::ifstream(dir / "main.lst").rdbuf();
    const ListingMap map = ListingMap::Read(listing.str());
    // The directory is removed before the expectations, which do not stop the test when they fail.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(map.AddressOf({"", 7}), 0x100u);
    EXPECT_EQ(map.AddressOf({"", 9}), 0x106u);
    EXPECT_EQ(map.AddressOf({"inc.inc", 2}), 0x10Bu);
    EXPECT_EQ(map.PlaceOf(0x10D), (ListingPlace{"inc.inc", 3}));
    // msg starts after the ret at 0x10F, at 0x110, and 0x110 plus 35 bytes is 0x133. Streaming the
    // listing shows its columns if they have changed.
    EXPECT_EQ(map.AddressOf({"", 12}), 0x133u) << listing.str(); // after the 35-byte string
}

} // namespace
} // namespace kestrel
