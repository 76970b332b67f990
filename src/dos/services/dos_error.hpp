#pragma once
// DOS error codes, as INT 21h returns them in AX with the carry flag set.

#include <cstdint>
#include <utility>

namespace kestrel::dos {

enum class DosError : uint16_t {
    None = 0x00,
    InvalidFunction = 0x01,
    FileNotFound = 0x02,
    PathNotFound = 0x03,
    TooManyOpenFiles = 0x04,
    AccessDenied = 0x05,
    InvalidHandle = 0x06,
    ArenaTrashed = 0x07,
    InsufficientMemory = 0x08,
    InvalidBlock = 0x09,
    InvalidAccess = 0x0C,
    InvalidData = 0x0D,
    InvalidDrive = 0x0F,
    CurrentDirectory = 0x10,
    NotSameDevice = 0x11,
    NoMoreFiles = 0x12,
    FileExists = 0x50,
};

// A value or the error that prevented it.
template <typename T> class DosResult {
public:
    DosResult(T value) : value_(std::move(value)) {}
    DosResult(DosError error) : error_(error) {}

    bool Ok() const { return error_ == DosError::None; }
    DosError Error() const { return error_; }
    const T& Value() const { return value_; }
    T& Value() { return value_; }

private:
    T value_{};
    DosError error_ = DosError::None;
};

} // namespace kestrel::dos
