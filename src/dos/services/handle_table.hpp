#pragma once
// The program's twenty file handles. Duplicated handles share one open file
// (and so its position), as on DOS.

#include <array>
#include <cstdint>
#include <memory>

#include "dos/services/open_file.hpp"

namespace kestrel::dos {

class HandleTable {
public:
    static constexpr uint16_t kHandles = 20;

    std::shared_ptr<OpenFile> Get(uint16_t handle) const;
    void Set(uint16_t handle, std::shared_ptr<OpenFile> file);
    // The lowest free handle now referring to `file`.
    DosResult<uint16_t> Add(std::shared_ptr<OpenFile> file);
    DosError Close(uint16_t handle);
    DosResult<uint16_t> Duplicate(uint16_t handle);
    DosError ForceDuplicate(uint16_t handle, uint16_t target);
    void CloseAll();

private:
    std::array<std::shared_ptr<OpenFile>, kHandles> files_;
};

} // namespace kestrel::dos
