#pragma once
// A byte buffer whose size counts against the heap budget: the storage of
// editor texts and other large blocks.

#include "sys/heap_budget.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace kestrel {

class BudgetBuffer {
public:
    BudgetBuffer() = default;

    // Changes the size, keeping the bytes that both sizes share; new bytes
    // are zero. Fails, leaving size and contents unchanged, when the budget
    // (or the machine) cannot provide the growth.
    [[nodiscard]] bool Resize(std::size_t size);

    // Frees the storage and gives its budget back.
    void Clear();

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    std::span<char> Bytes() { return bytes_; }
    std::span<const char> Bytes() const { return bytes_; }
    char& operator[](std::size_t index) { return bytes_[index]; }
    char operator[](std::size_t index) const { return bytes_[index]; }

private:
    // Declared first so that it is released after the storage is freed.
    BudgetReservation reservation_;
    std::vector<char> bytes_;
};

} // namespace kestrel
