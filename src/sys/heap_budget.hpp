#pragma once
// The tracked heap budget behind the memory gauge and "Not enough memory".
// Large blocks (editor buffers and the like) reserve their bytes here before
// they are allocated, so the program runs out of budget, visibly and
// recoverably, long before it runs out of the machine's memory.

#include <cstddef>
#include <cstdint>

namespace kestrel {

// The budget when nothing overrides it. The environment variable
// KESTREL_HEAP_LIMIT (a decimal number of bytes) replaces it.
inline constexpr std::size_t kDefaultHeapLimit = 64 * 1024 * 1024;

// The whole budget in bytes (at most the largest 32-bit signed value).
std::int32_t HeapLimit();

// Bytes of the budget not reserved; never negative.
std::int32_t MemAvail();

// True when less than the safety pool remains free. The pool is 1/32 of the
// budget: the share that the classic 4 KB pool had of a 128 KB heap, which
// keeps the warning proportionate for a 64 MiB budget and a tiny test one alike.
bool LowMemory();
std::int32_t SafetyPoolSize();

// Reserves bytes of the budget; false, with nothing reserved, when they do not fit.
[[nodiscard]] bool TryReserve(std::size_t bytes);

// Gives reserved bytes back (never more than are reserved).
void Release(std::size_t bytes);

// Replaces the budget, so that tests reach the out-of-memory paths.
// Reservations already made stay in force.
void SetHeapLimitForTests(std::size_t bytes);

// Returns to the default budget (or KESTREL_HEAP_LIMIT, read afresh).
void ResetHeapLimit();

// An amount of the budget held for as long as this object lives.
class BudgetReservation {
public:
    BudgetReservation() = default;
    ~BudgetReservation();
    BudgetReservation(BudgetReservation&& other) noexcept;
    BudgetReservation& operator=(BudgetReservation&& other) noexcept;
    BudgetReservation(const BudgetReservation&) = delete;
    BudgetReservation& operator=(const BudgetReservation&) = delete;

    // Grows or shrinks the reservation; a growth that does not fit fails and
    // leaves it as it was. Shrinking always succeeds.
    [[nodiscard]] bool Resize(std::size_t bytes);

    std::size_t Size() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

} // namespace kestrel
