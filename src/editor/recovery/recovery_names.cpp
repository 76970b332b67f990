/*
 * Builds and parses the file names of the recovery folder; every parse refuses a name that does
 * not match the form exactly.
 */
#include "editor/recovery/recovery_names.hpp"

#include <algorithm>

namespace kestrel {

namespace {

// Nine digits at most keep the slot below 10^9, within a 32-bit int, so the digit loop in
// ParseRecoveryRecordName cannot overflow.
constexpr std::size_t kMaxSlotDigits = 9;

bool IsAsciiLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::optional<std::string_view> WithoutExtension(std::string_view name, std::string_view extension) {
    // A name that is only the extension has no stem, so it is refused.
    if (name.size() <= extension.size() || !name.ends_with(extension)) return std::nullopt;
    return name.substr(0, name.size() - extension.size());
}

} // namespace

bool IsRecoveryInstanceId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), IsAsciiLetterOrDigit);
}

std::string RecoveryLockName(std::string_view instance) {
    return std::string{instance} + std::string{kRecoveryLockExtension};
}

std::string RecoveryRecordFileName(std::string_view instance, int slot) {
    return std::string{instance} + "-" + std::to_string(slot) + std::string{kRecoveryRecordExtension};
}

std::optional<RecoveryRecordName> ParseRecoveryRecordName(std::string_view name) {
    const auto stem = WithoutExtension(name, kRecoveryRecordExtension);
    if (!stem) return std::nullopt;
    // Ids hold no dash, so the first dash separates the id from the slot: "ab12-7.rcv" gives stem
    // "ab12-7", instance "ab12" and slot 7. A second dash lands in the digits and is refused.
    const std::size_t dash = stem->find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view instance = stem->substr(0, dash);
    const std::string_view digits = stem->substr(dash + 1);
    if (!IsRecoveryInstanceId(instance) || digits.empty() || digits.size() > kMaxSlotDigits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int slot = 0;
    for (const char c : digits) slot = slot * 10 + (c - '0');
    return RecoveryRecordName{std::string{instance}, slot};
}

std::optional<std::string> ParseRecoveryLockName(std::string_view name) {
    const auto stem = WithoutExtension(name, kRecoveryLockExtension);
    if (!stem || !IsRecoveryInstanceId(*stem)) return std::nullopt;
    return std::string{*stem};
}

} // namespace kestrel
