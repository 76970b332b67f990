/*
 * Looks up texts in a string list by binary search over entries_, which the private constructor
 * receives already sorted from its friend TStrListMaker.
 */
#include "tv/resources/string_list.hpp"

#include <algorithm>
#include <utility>

namespace tv {

TStringList::TStringList(std::vector<TStringListEntry> sortedEntries) : entries_(std::move(sortedEntries)) {}

std::string TStringList::Get(std::uint16_t key) const {
    const auto* entry = Find(key);
    return entry ? entry->text : std::string();
}

bool TStringList::Contains(std::uint16_t key) const { return Find(key) != nullptr; }

const TStringListEntry* TStringList::Find(std::uint16_t key) const {
    // lower_bound finds the first entry whose key is not below key; that entry is a match only
    // when its key is equal.
    const auto it = std::ranges::lower_bound(entries_, key, {}, &TStringListEntry::key);
    return it != entries_.end() && it->key == key ? &*it : nullptr;
}

} // namespace tv
