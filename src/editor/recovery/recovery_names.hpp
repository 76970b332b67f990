#pragma once
// The names in the recovery folder. Each running program is an instance
// with an id of its own; it holds the lock file "<id>.lock" while it runs
// and writes each modified window to "<id>-<slot>.rcv". Whatever else is
// there (the safe save's hidden temporary files among it) is not a record.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

inline constexpr std::string_view kRecoveryFolderName = "recovery";
inline constexpr std::string_view kRecoveryLockExtension = ".lock";
inline constexpr std::string_view kRecoveryRecordExtension = ".rcv";

struct RecoveryRecordName {
    std::string instance;
    int slot = 0;

    friend bool operator==(const RecoveryRecordName&, const RecoveryRecordName&) = default;
};

// Letters and digits only, as the ids the store makes are.
bool IsRecoveryInstanceId(std::string_view id);

std::string RecoveryLockName(std::string_view instance);
std::string RecoveryRecordFileName(std::string_view instance, int slot);

// The instance and slot of a record file's name; nothing for any other name.
std::optional<RecoveryRecordName> ParseRecoveryRecordName(std::string_view name);
// The instance of a lock file's name; nothing for any other name.
std::optional<std::string> ParseRecoveryLockName(std::string_view name);

} // namespace kestrel
