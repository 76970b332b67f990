#pragma once
// The dialog function the application installs in EditorDialogHook: the
// message or dialog behind each code of editor_dialog_codes.hpp.

#include <cstdint>

namespace kestrel {

uint16_t EditorDialog(uint16_t dialog, void* info);

} // namespace kestrel
