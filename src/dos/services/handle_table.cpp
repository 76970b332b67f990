/*
 * Maps the twenty handle numbers to shared open files. Add and Duplicate fill the lowest empty
 * slot, ForceDuplicate overwrites a chosen slot, and Close or CloseAll only drop this table's
 * reference, so a file duplicated to several handles stays open until every slot holding it is
 * cleared.
 */
#include "dos/services/handle_table.hpp"

namespace kestrel::dos {

std::shared_ptr<OpenFile> HandleTable::Get(uint16_t handle) const {
    // A handle at or above kHandles reads as empty, so callers see one null check for both "out of
    // range" and "not open".
    return handle < kHandles ? files_[handle] : nullptr;
}

void HandleTable::Set(uint16_t handle, std::shared_ptr<OpenFile> file) {
    // Out-of-range handles are ignored without any error.
    if (handle < kHandles) {
        files_[handle] = std::move(file);
    }
}

DosResult<uint16_t> HandleTable::Add(std::shared_ptr<OpenFile> file) {
    for (uint16_t handle = 0; handle < kHandles; ++handle) {
        if (!files_[handle]) {
            files_[handle] = std::move(file);
            return handle;
        }
    }
    return DosError::TooManyOpenFiles;
}

DosError HandleTable::Close(uint16_t handle) {
    if (handle >= kHandles || !files_[handle]) {
        return DosError::InvalidHandle;
    }
    files_[handle].reset();
    return DosError::None;
}

DosResult<uint16_t> HandleTable::Duplicate(uint16_t handle) {
    auto file = Get(handle);
    if (!file) {
        return DosError::InvalidHandle;
    }
    return Add(std::move(file));
}

DosError HandleTable::ForceDuplicate(uint16_t handle, uint16_t target) {
    auto file = Get(handle);
    if (!file || target >= kHandles) {
        return DosError::InvalidHandle;
    }
    // A file already at target is replaced without being reported. When handle equals target, the
    // slot keeps the same file.
    files_[target] = std::move(file);
    return DosError::None;
}

void HandleTable::CloseAll() {
    for (auto& file : files_) {
        file.reset();
    }
}

} // namespace kestrel::dos
