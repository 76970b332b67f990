#pragma once
// Runs a dialog modally on the desktop and disposes of it: the record (when
// given) fills the dialog first and receives its data back unless the dialog
// was cancelled.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

#include "tv/dialogs/dialog.hpp"

namespace tv {

// cmCancel when the program refuses the dialog (ValidView).
uint16_t ExecuteDialog(std::unique_ptr<TDialog> dialog, std::span<std::byte> record = {});
// The same, but no value when the program refuses the dialog, for callers
// that must tell a refusal from a cancel.
std::optional<uint16_t> TryExecuteDialog(std::unique_ptr<TDialog> dialog, std::span<std::byte> record = {});

// A record of plain values (a struct of fixed fields), which the dialog
// reads and writes as its bytes.
template <class T>
concept TriviallyCopyable = std::is_trivially_copyable_v<T>;

template <TriviallyCopyable Record> uint16_t ExecuteDialog(std::unique_ptr<TDialog> dialog, Record& record) {
    return ExecuteDialog(std::move(dialog), std::as_writable_bytes(std::span(&record, 1)));
}

template <TriviallyCopyable Record>
std::optional<uint16_t> TryExecuteDialog(std::unique_ptr<TDialog> dialog, Record& record) {
    return TryExecuteDialog(std::move(dialog), std::as_writable_bytes(std::span(&record, 1)));
}

} // namespace tv
