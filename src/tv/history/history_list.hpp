#pragma once
// History lists: the texts entered in input lines, kept per list number in
// one bounded buffer shared by all lists. Adding an empty text does nothing;
// adding a text that the list already holds moves it to the front; when the
// buffer is full the oldest entries of any list make room.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tv {

class THistoryBuffer {
public:
    // Each entry costs its length plus two bytes (list number and length).
    explicit THistoryBuffer(std::size_t capacity);

    void Add(uint8_t id, std::string_view text);
    int Count(uint8_t id) const;
    // Entry index of a list, 0 being the most recent; empty when there is none.
    std::string Str(uint8_t id, int index) const;
    void Clear();

    std::size_t Capacity() const { return capacity_; }
    std::size_t Used() const { return used_; }

private:
    struct Entry {
        uint8_t id;
        std::string text;
    };
    static std::size_t Cost(const Entry& e) { return e.text.size() + 2; }

    std::deque<Entry> entries_; // the most recent first
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// The program's history buffer, of kHistorySize bytes.
inline constexpr std::size_t kHistorySize = 4096;
THistoryBuffer& HistoryBuffer();

void HistoryAdd(uint8_t id, std::string_view text);
int HistoryCount(uint8_t id);
std::string HistoryStr(uint8_t id, int index);
void ClearHistory();

} // namespace tv
