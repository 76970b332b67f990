#pragma once
// A directory listing sorted as the file list shows it: files first, then
// directories, ".." last; names in alphabetical order without regard to
// letter case.

#include <string>
#include <string_view>

#include "tv/collections/sorted_collection.hpp"
#include "tv/dialogs/search_rec.hpp"

namespace tv {

class TFileCollection : public TSortedCollection<TSearchRec> {
protected:
    int Compare(const TSearchRec& a, const TSearchRec& b) const override;
};

// The files of a directory (ending in "/") that match the wildcard, all its
// subdirectories, and ".." below the root. Names beginning with a dot are
// hidden, as a Linux user expects.
TFileCollection ReadFileEntries(const std::string& directory, std::string_view wildCard);

} // namespace tv
