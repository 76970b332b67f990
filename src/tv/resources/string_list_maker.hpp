#pragma once
// Collects the entries of a string list, refusing what a list cannot hold.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "tv/resources/string_list.hpp"

namespace tv {

enum class StringListPut {
    Added,
    DuplicateKey, // the key already has a text; the first one stays
    TextTooLong,  // more than TStringList::kMaxTextLength bytes
};

class TStrListMaker {
public:
    StringListPut Put(std::uint16_t key, std::string_view text);
    std::size_t Count() const { return entries_.size(); }
    // The list of everything put so far.
    TStringList Make() const;

private:
    std::map<std::uint16_t, std::string> entries_;
};

} // namespace tv
