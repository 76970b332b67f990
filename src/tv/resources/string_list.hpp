#pragma once
// An immutable table of short texts keyed by a 16-bit number, such as the
// status line's hints keyed by help context. Built by TStrListMaker or read
// from a resource file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tv {

struct TStringListEntry {
    std::uint16_t key = 0;
    std::string text; // code page 437 bytes, at most TStringList::kMaxTextLength

    friend bool operator==(const TStringListEntry&, const TStringListEntry&) = default;
};

class TStringList {
public:
    // Texts are short strings: a length byte and the characters.
    static constexpr std::size_t kMaxTextLength = 255;

    TStringList() = default;

    // The text stored under key, or an empty string when there is none.
    std::string Get(std::uint16_t key) const;
    bool Contains(std::uint16_t key) const;
    std::size_t Count() const { return entries_.size(); }
    // Every entry, in increasing key order.
    std::span<const TStringListEntry> Entries() const { return entries_; }

    friend bool operator==(const TStringList&, const TStringList&) = default;

private:
    friend class TStrListMaker;
    explicit TStringList(std::vector<TStringListEntry> sortedEntries);

    const TStringListEntry* Find(std::uint16_t key) const;

    std::vector<TStringListEntry> entries_; // sorted by key, keys unique
};

} // namespace tv
