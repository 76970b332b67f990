#pragma once
// The notice shown while the assembler runs: the source file's name and the
// key that stops the assembly, in a small box in the middle of the desktop.
// It is on the desktop for the life of this object and shown at once (only
// its own cells go out); the cells it covered come back at the next paint
// after it goes.

#include <memory>
#include <string>
#include <string_view>

#include "tv/dialogs/dialog.hpp"

namespace kestrel {

inline constexpr std::string_view kAssemblingPrefix = "Assembling ";
inline constexpr std::string_view kStopAssemblyHint = "Ctrl+C stops";

// "Assembling NAME" for the source's path (the name without its directory).
std::string AssemblingText(std::string_view sourcePath);

class AssemblingNotice {
public:
    explicit AssemblingNotice(std::string_view sourcePath);
    ~AssemblingNotice();
    AssemblingNotice(const AssemblingNotice&) = delete;
    AssemblingNotice& operator=(const AssemblingNotice&) = delete;

private:
    tv::TDialog* box_ = nullptr;
};

} // namespace kestrel
