/*
 * Builds a complete NASM source for a .COM test program. It starts with a 16-bit, 186-level header
 * at origin 100h, then adds the caller's body and a fallthrough that exits with code 0, followed
 * by the shared helper routines.
 */
#include "unit/dos/support/dos_program.hpp"

namespace kestrel::dos::test {

namespace {

// print_hex prints AH, then falls straight into print_byte for AL. print_byte prints the high
// nibble, then falls into .digit for the low one. .digit adds 7 past '9', so 10 becomes '0' + 10 =
// 58, then 65, which is 'A'.
constexpr std::string_view kLibrary = R"(
exit:
    mov ah, 4Ch
    int 21h
print_hex:
    push ax
    mov al, ah
    call print_byte
    pop ax
print_byte:
    push ax
    shr al, 4
    call .digit
    pop ax
    and al, 0Fh
.digit:
    push ax
    push dx
    add al, '0'
    cmp al, '9'
    jbe .show
    add al, 7
.show:
    mov dl, al
    mov ah, 02h
    int 21h
    pop dx
    pop ax
    ret
print_str:
    push ax
    mov ah, 09h
    int 21h
    pop ax
    ret
newline:
    push ax
    push dx
    mov ah, 02h
    mov dl, 13
    int 21h
    mov dl, 10
    int 21h
    pop dx
    pop ax
    ret
)";

} // namespace

std::string DosProgram(std::string_view body) {
    std::string source = "bits 16\ncpu 186\norg 100h\n";
    source += body;
    // Bodies may put data in section .data; code goes on in .text.
    source += "\nsection .text\n    mov al, 0\n    jmp exit\n";
    source += kLibrary;
    return source;
}

} // namespace kestrel::dos::test
