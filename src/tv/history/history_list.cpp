/*
 * Keeps the entries of all lists in one deque, newest first, and used_ holds their summed cost,
 * which Add never lets exceed capacity_. The free functions send every call to one static buffer
 * that is made on first use.
 */
#include "tv/history/history_list.hpp"

#include <algorithm>

namespace tv {

THistoryBuffer::THistoryBuffer(std::size_t capacity) : capacity_(capacity) {}

// An equal entry of the same list is removed first, so a repeated text moves to the front. A text
// that alone costs more than the capacity is dropped. Otherwise the oldest entries of any list are
// popped from the back until it fits; "abc" costs 5 bytes.
void THistoryBuffer::Add(uint8_t id, std::string_view text) {
    if (text.empty()) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->id == id && it->text == text) {
            used_ -= Cost(*it);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    Entry e{id, std::string(text)};
    if (Cost(e) > capacity_) return;
    while (used_ + Cost(e) > capacity_) {
        used_ -= Cost(entries_.back());
        entries_.pop_back();
    }
    used_ += Cost(e);
    entries_.push_front(std::move(e));
}

int THistoryBuffer::Count(uint8_t id) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }));
}

std::string THistoryBuffer::Str(uint8_t id, int index) const {
    if (index < 0) return {};
    for (const Entry& e : entries_)
        if (e.id == id && index-- == 0) return e.text;
    return {};
}

void THistoryBuffer::Clear() {
    entries_.clear();
    used_ = 0;
}

THistoryBuffer& HistoryBuffer() {
    static THistoryBuffer buffer(kHistorySize);
    return buffer;
}

void HistoryAdd(uint8_t id, std::string_view text) { HistoryBuffer().Add(id, text); }

int HistoryCount(uint8_t id) { return HistoryBuffer().Count(id); }

std::string HistoryStr(uint8_t id, int index) { return HistoryBuffer().Str(id, index); }

void ClearHistory() { HistoryBuffer().Clear(); }

} // namespace tv
