/*
 * Collects entries in an ordered map, so Make yields the sorted vector with unique keys that
 * TStringList requires.
 */
#include "tv/resources/string_list_maker.hpp"

#include <vector>

namespace tv {

StringListPut TStrListMaker::Put(std::uint16_t key, std::string_view text) {
    // Length is checked first, so a refused text never claims its key; try_emplace leaves an
    // existing text in place.
    if (text.size() > TStringList::kMaxTextLength) return StringListPut::TextTooLong;
    const bool added = entries_.try_emplace(key, text).second;
    return added ? StringListPut::Added : StringListPut::DuplicateKey;
}

TStringList TStrListMaker::Make() const {
    std::vector<TStringListEntry> sorted;
    sorted.reserve(entries_.size());
    for (const auto& [key, text] : entries_) sorted.push_back({key, text});
    return TStringList(std::move(sorted));
}

} // namespace tv
