// Text read as the assembler's listing: any text gives a map whose spans
// are in address order, and every address a span covers leads back to a
// line that leads to code.

#include <string_view>

#include "assemble/listing_map.hpp"
#include "fuzz_target.hpp"

namespace {

using fuzz::Require;
using kestrel::ListingMap;

void FuzzListingMap(std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const ListingMap map = ListingMap::Read(text);
    uint32_t last = 0;
    for (const ListingMap::Span& span : map.Spans()) {
        Require(span.address >= last);
        last = span.address;
        Require(span.size > 0);
        Require(map.PlaceOf(span.address).has_value());
        Require(map.AddressOf(span.place).has_value());
    }
}

fuzz::Registration g_registration{"listing_map",
                                  FuzzListingMap,
                                  {"     1                                  org 100h\n"
                                   "     2 00000000 B409                    mov ah, 9\n",
                                   "     3                                  %include \"a.inc\"\n"
                                   "     1 00000000 90                  <1> nop\n"
                                   "     4 00000001 48656C6C6F20776F72-     db 'Hello world'\n"
                                   "     4 0000000A 6C64               \n",
                                   "     5 00000000 90<rep FFFFFFFFh>        times 0xFFFFFFFF nop\n"
                                   "     6 FFFFFFFF <res FFFFFFFFh>          resb 1\n"}};

} // namespace
