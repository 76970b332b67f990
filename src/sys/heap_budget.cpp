/*
 * Keeps one process-wide count of reserved bytes against a limit read lazily from
 * KESTREL_HEAP_LIMIT on first use. MemAvail and LowMemory derive from that count, while
 * TryReserve, Release and BudgetReservation move bytes in and out of it.
 */
#include "sys/heap_budget.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace kestrel {

namespace {

// Caps the limit so that HeapLimit and MemAvail fit their int32 answers.
constexpr std::size_t kLargestLimit = std::numeric_limits<std::int32_t>::max();

struct Budget {
    std::size_t limit = 0;
    std::size_t used = 0;
    bool limitKnown = false;
};

// Plain data with no destructor, so buffers released during static
// destruction still find it intact.
constinit Budget g_budget;

std::size_t LimitFromEnvironment() {
    const char* text = std::getenv("KESTREL_HEAP_LIMIT");
    if (text == nullptr) return kDefaultHeapLimit;
    const std::string_view digits{text};
    std::size_t bytes = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
    // Only whole decimal text counts: "1048576" gives 1 MiB, while "12MB", an empty value or a
    // number too big for size_t falls back to the default.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return kDefaultHeapLimit;
    return bytes;
}

Budget& CurrentBudget() {
    // Read once and cached until ResetHeapLimit clears the flag.
    if (!g_budget.limitKnown) {
        g_budget.limit = std::min(LimitFromEnvironment(), kLargestLimit);
        g_budget.limitKnown = true;
    }
    return g_budget;
}

} // namespace

std::int32_t HeapLimit() { return static_cast<std::int32_t>(CurrentBudget().limit); }

std::int32_t MemAvail() {
    const auto& current = CurrentBudget();
    // Used can exceed a limit lowered by SetHeapLimitForTests; the answer is then 0 rather than
    // negative.
    return current.used >= current.limit ? 0 : static_cast<std::int32_t>(current.limit - current.used);
}

// A 64 MiB budget divided by 32 gives a 2 MiB pool.
std::int32_t SafetyPoolSize() { return HeapLimit() / 32; }

bool LowMemory() { return MemAvail() < SafetyPoolSize(); }

bool TryReserve(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(MemAvail())) return false;
    g_budget.used += bytes;
    return true;
}

void Release(std::size_t bytes) { g_budget.used -= std::min(bytes, g_budget.used); }

void SetHeapLimitForTests(std::size_t bytes) {
    g_budget.limit = std::min(bytes, kLargestLimit);
    g_budget.limitKnown = true;
}

void ResetHeapLimit() { g_budget.limitKnown = false; }

BudgetReservation::~BudgetReservation() { Release(bytes_); }

BudgetReservation::BudgetReservation(BudgetReservation&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}

BudgetReservation& BudgetReservation::operator=(BudgetReservation&& other) noexcept {
    if (this != &other) {
        Release(bytes_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

bool BudgetReservation::Resize(std::size_t bytes) {
    // Growing from 40 to 150 reserves 110 more or fails and stays at 40; shrinking from 150 to 40
    // gives back 110.
    if (bytes > bytes_) {
        if (!TryReserve(bytes - bytes_)) return false;
    } else {
        Release(bytes_ - bytes);
    }
    bytes_ = bytes;
    return true;
}

} // namespace kestrel
