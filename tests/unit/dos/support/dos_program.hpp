#pragma once
// Test programs: a body of NASM code placed at 100h, followed by a few
// routines every test may call:
//   print_hex   AX as four hex digits
//   print_byte  AL as two hex digits
//   print_str   the $-terminated string at DS:DX
//   newline     CR LF
// and an `exit` label that ends with return code AL. Data belongs in
// `section .data`; a body that falls off its end exits with 0.

#include <string>
#include <string_view>

namespace kestrel::dos::test {

std::string DosProgram(std::string_view body);

} // namespace kestrel::dos::test
