#include "sys/budget_buffer.hpp"

#include <new>

namespace kestrel {

bool BudgetBuffer::Resize(std::size_t size) {
    const std::size_t oldSize = bytes_.size();
    if (size > oldSize) {
        // The budget is asked first: it is the limit the user sees.
        if (!reservation_.Resize(size)) return false;
        try {
            bytes_.resize(size);
        } catch (const std::bad_alloc&) {
            (void)reservation_.Resize(oldSize); // a shrink, which cannot fail
            return false;
        }
    } else if (size < oldSize) {
        // A copy rather than a truncation, so that the memory goes back too.
        try {
            std::vector<char> smaller(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
            bytes_.swap(smaller);
        } catch (const std::bad_alloc&) {
            return false;
        }
        (void)reservation_.Resize(size);
    }
    return true;
}

void BudgetBuffer::Clear() {
    std::vector<char>{}.swap(bytes_);
    (void)reservation_.Resize(0);
}

} // namespace kestrel
