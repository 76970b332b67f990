#pragma once
// Where a file is remembered when its window closes: the application keeps
// the File menu's reopen list and installs itself here.

#include <string>

#include "core/link_slot.hpp"

namespace kestrel {

class FileHistoryLink {
public:
    virtual void RememberFile(const std::string& path) = 0;

protected:
    ~FileHistoryLink() = default;
};

using FileHistorySlot = LinkSlot<FileHistoryLink>;

} // namespace kestrel
