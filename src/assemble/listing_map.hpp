#pragma once
// Where each line's code lies in the program, read from the assembler's
// listing (nasm -l): what a debugger needs to stop at a source line and to
// show the line of the instruction it stopped at.
//
// The listing numbers lines per file and marks the lines that come from an
// expansion with their depth ("<1>"). A block of marked lines after a
// %include line belongs to the included file; a macro's lines belong to
// the line that invoked it (stepping through a macro stays on that line);
// the lines of a %rep block are the block's own lines, numbered in the file
// that holds it. Only the first section's code is mapped: a .COM program's
// code, its other sections being data.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct ListingPlace {
    std::string file; // as the %include line names it; empty for the main file
    int line = 0;     // from 1

    friend bool operator==(const ListingPlace&, const ListingPlace&) = default;
};

class ListingMap {
public:
    struct Span {
        uint32_t address = 0; // the program's offset in its segment (origin included)
        uint32_t size = 0;
        ListingPlace place;
    };

    // `origin`: where the program's first byte lies in its segment (100h
    // for a .COM program; an `org` in the listing overrides it).
    static ListingMap Read(std::string_view listing, uint32_t origin = 0x100);

    // The first address of the code a line makes; none for a line without code.
    std::optional<uint32_t> AddressOf(const ListingPlace& place) const;
    // The line whose code holds an address.
    std::optional<ListingPlace> PlaceOf(uint32_t address) const;
    // Where a label of the program's code section lies (a local label by
    // its full name, "start.loop"); names are case-sensitive, as in NASM.
    std::optional<uint32_t> LabelAddress(std::string_view name) const;
    // The spans in address order.
    const std::vector<Span>& Spans() const { return spans_; }

private:
    std::vector<Span> spans_;
    std::map<std::string, uint32_t, std::less<>> labels_;
};

} // namespace kestrel
