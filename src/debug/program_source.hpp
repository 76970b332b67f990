#pragma once
// The program's source as the debugger sees it: the main file and the files
// it includes, their lines mapped to code through the assembler's listing.
// Files are named by their full paths, as source windows name theirs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assemble/listing_map.hpp"

namespace kestrel {

class ProgramSource {
public:
    ProgramSource() = default;
    // `mainFile` as a full path; `directories` are where an included name
    // is looked for, in the assembler's order.
    ProgramSource(std::string mainFile, ListingMap listing, std::vector<std::string> directories);

    const ListingMap& Listing() const { return listing_; }
    const std::string& MainFile() const { return mainFile_; }

    // The full path of the file a listing place lies in.
    std::string PathOf(const ListingPlace& place) const;
    // The listing's name of a file given by its full path (empty for the
    // main file); none when the file is no part of the program.
    std::optional<std::string> ListingNameOf(const std::string& path) const;
    // Where the code of a line (from 1) of a file (its full path) begins;
    // for a line without code, where the next line with code in the same
    // file begins. None past the file's last code.
    std::optional<uint32_t> CodeAtOrAfter(const std::string& path, int line) const;
    // The full paths of every file whose lines made code.
    std::vector<std::string> Files() const;

private:
    std::string Find(const std::string& included) const;

    std::string mainFile_;
    ListingMap listing_;
    std::vector<std::string> directories_;
    std::map<std::string, std::string> paths_; // an included name, its full path
};

} // namespace kestrel
