#pragma once
// The register set described to the debugger (qXfer:features:read of
// target.xml): gdb's i386 core registers in the order of gdb_registers.hpp.

#include <string_view>

namespace kestrel::dos {

std::string_view TargetDescriptionXml();

} // namespace kestrel::dos
