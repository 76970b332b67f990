#pragma once
// Strings in ascending byte order, each kept once.

#include <string>

#include "tv/collections/sorted_collection.hpp"

namespace tv {

class TStringCollection : public TSortedCollection<std::string> {
protected:
    int Compare(const std::string& a, const std::string& b) const override;
};

} // namespace tv
