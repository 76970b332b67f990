#pragma once
// A collection kept in the order of its Compare function. An item equal to
// one already held is refused unless Duplicates is set (then it goes after
// its equals).

#include <algorithm>
#include <vector>

namespace tv {

template <class T> class TSortedCollection {
public:
    virtual ~TSortedCollection() = default;

    // Answers the item's index, or -1 when it was refused.
    int Insert(T item) {
        int index = 0;
        if (Search(item, index) && !Duplicates) return -1;
        if (Duplicates)
            while (index < Count() && Compare(items_[static_cast<size_t>(index)], item) == 0) ++index;
        items_.insert(items_.begin() + index, std::move(item));
        return index;
    }
    // Sets index to the first item not less than the key; true when that
    // item equals the key.
    bool Search(const T& key, int& index) const {
        const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                         [this](const T& a, const T& b) { return Compare(a, b) < 0; });
        index = static_cast<int>(it - items_.begin());
        return it != items_.end() && Compare(*it, key) == 0;
    }
    // The index of an item equal to the key, or -1.
    int IndexOf(const T& key) const {
        int index = 0;
        return Search(key, index) ? index : -1;
    }

    const T& At(int index) const { return items_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(items_.size()); }
    void AtRemove(int index) { items_.erase(items_.begin() + index); }
    void FreeAll() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool Duplicates = false;

protected:
    // Negative, zero or positive as a sorts before, with or after b.
    virtual int Compare(const T& a, const T& b) const = 0;

private:
    std::vector<T> items_;
};

} // namespace tv
