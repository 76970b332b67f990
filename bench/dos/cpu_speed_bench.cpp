// Emulated instructions per second on compute-bound loops, without DOS: the
// code is placed in memory and the processor runs a fixed number of
// instructions. The "instructions" counter is the figure to watch.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>

#include "dos/cpu/cpu.hpp"
#include "dos/fpu/fpu.hpp"
#include "dos/memory.hpp"

namespace kestrel::dos {
namespace {

constexpr uint16_t kCodeSegment = 0x1000;
constexpr uint16_t kDataSegment = 0x2000;
constexpr uint16_t kOrigin = 0x100;

// Register and memory arithmetic over a 4 KiB buffer:
//       mov cx,0
// outer: mov si,200h / mov bx,0 / mov dx,1000
// inner: mov ax,[si] / add bx,ax / xor ax,dx / mov [si],ax
//        add si,2 / and si,0FFEh / dec dx / jnz inner
//        loop outer
constexpr std::array<uint8_t, 34> kArithmeticLoop = {
    0xB9, 0x00, 0x00, 0xBE, 0x00, 0x02, 0xBB, 0x00, 0x00, 0xBA, 0xE8, 0x03, 0x8B, 0x04, 0x01, 0xC3, 0x31,
    0xD0, 0x89, 0x04, 0x83, 0xC6, 0x02, 0x81, 0xE6, 0xFE, 0x0F, 0x4A, 0x75, 0xEE, 0xE2, 0xE3, 0xCD, 0x20};

// A sieve of Eratosthenes over 8000 bytes, repeated BP times (0: 65536):
// byte compares, indexed stores, short jumps and a REP STOSB to clear the
// table; it ends with INT 20h.
constexpr std::array<uint8_t, 54> kSieveLoop = {
    0xBD, 0x00, 0x00, 0xBF, 0x36, 0x01, 0xB9, 0x40, 0x1F, 0xB0, 0x01, 0xF3, 0xAA, 0xBB, 0x02, 0x00, 0x80, 0xBF,
    0x36, 0x01, 0x00, 0x74, 0x13, 0x89, 0xDE, 0x01, 0xDE, 0x81, 0xFE, 0x40, 0x1F, 0x73, 0x09, 0xC6, 0x84, 0x36,
    0x01, 0x00, 0x01, 0xDE, 0xEB, 0xF1, 0x43, 0x81, 0xFB, 0x40, 0x1F, 0x72, 0xDF, 0x4D, 0x75, 0xCF, 0xCD, 0x20};

// Calls, the stack and the 80186's IMUL and shift by immediate:
//       mov si, 200h
// outer: call work / push ax / push bx / pop bx / pop ax / xchg ax, bx
//        loop outer / jmp outer
// work:  mov ax, [si] / imul ax, ax, 3 / shl ax, 2 / mov [si], ax
//        add si, 2 / and si, 0FFEh / ret
constexpr std::array<uint8_t, 33> kCallLoop = {0xBE, 0x00, 0x02, 0xE8, 0x09, 0x00, 0x50, 0x53, 0x5B, 0x58, 0x93,
                                               0xE2, 0xF6, 0xEB, 0xF4, 0x8B, 0x04, 0x6B, 0xC0, 0x03, 0xC1, 0xE0,
                                               0x02, 0x89, 0x04, 0x83, 0xC6, 0x02, 0x81, 0xE6, 0xFE, 0x0F, 0xC3};

// Recursive calls, as a Fibonacci-shaped walk down from 12:
// start: mov ax, 12 / call fib / jmp start
// fib:   cmp ax, 2 / jb done / dec ax / push ax / call fib / pop ax
//        dec ax / call fib
// done:  ret
constexpr std::array<uint8_t, 24> kRecursionLoop = {0xB8, 0x0C, 0x00, 0xE8, 0x02, 0x00, 0xEB, 0xF8,
                                                    0x3D, 0x02, 0x00, 0x72, 0x0A, 0x48, 0x50, 0xE8,
                                                    0xF6, 0xFF, 0x58, 0x48, 0xE8, 0xF1, 0xFF, 0xC3};

// Short repeated and single string instructions, as programs copy and fill
// small buffers (a repeated instruction counts as one):
// outer: mov si, 200h / mov di, 400h / mov cx, 16 / rep movsb
//        mov cx, 8 / rep stosw / mov cx, 8 / mov si, 200h / rep movsw
//        mov cx, 16
// inner: lodsb / stosb / loop inner
//        jmp outer
constexpr std::array<uint8_t, 33> kStringLoop = {0xBE, 0x00, 0x02, 0xBF, 0x00, 0x04, 0xB9, 0x10, 0x00, 0xF3, 0xA4,
                                                 0xB9, 0x08, 0x00, 0xF3, 0xAB, 0xB9, 0x08, 0x00, 0xBE, 0x00, 0x02,
                                                 0xF3, 0xA5, 0xB9, 0x10, 0x00, 0xAC, 0xAA, 0xE2, 0xFC, 0xEB, 0xDF};

// Coprocessor arithmetic on the stack, a square root and a store to memory:
//       fninit / fld1 / fldz
// outer: mov cx, 0
// inner: fadd st0, st1 / fld st0 / fmul st0, st0 / fsqrt / fdiv st0, st2
//        fistp word [200h] / loop inner
//        jmp outer
constexpr std::array<uint8_t, 27> kCoprocessorLoop = {0xDB, 0xE3, 0xD9, 0xE8, 0xD9, 0xEE, 0xB9, 0x00, 0x00,
                                                      0xD8, 0xC1, 0xD9, 0xC0, 0xDC, 0xC8, 0xD9, 0xFA, 0xD8,
                                                      0xF2, 0xDF, 0x1E, 0x00, 0x02, 0xE2, 0xF0, 0xEB, 0xEB};

// 32-bit arithmetic through the 386's prefixes:
//       mov cx, 0
// outer: mov esi, 200h / xor ebx, ebx / mov edx, 1000
// inner: mov eax, [si] / add ebx, eax / xor eax, edx / mov [si], eax
//        imul eax, ebx, 3 / shl eax, 2 / add si, 4 / and si, 0FFCh
//        dec edx / jnz inner
//        loop outer
constexpr std::array<uint8_t, 53> kArithmetic32Loop = {
    0xB9, 0x00, 0x00, 0x66, 0xBE, 0x00, 0x02, 0x00, 0x00, 0x66, 0x31, 0xDB, 0x66, 0xBA, 0xE8, 0x03, 0x00, 0x00,
    0x66, 0x8B, 0x04, 0x66, 0x01, 0xC3, 0x66, 0x31, 0xD0, 0x66, 0x89, 0x04, 0x66, 0x6B, 0xC3, 0x03, 0x66, 0xC1,
    0xE0, 0x02, 0x83, 0xC6, 0x04, 0x81, 0xE6, 0xFC, 0x0F, 0x66, 0x4A, 0x75, 0xE1, 0xE2, 0xD0, 0xCD, 0x20};

void RunLoop(benchmark::State& state, std::span<const uint8_t> code, CpuModel model = CpuModel::I80486,
             bool withCoprocessor = false) {
    Memory memory;
    Cpu cpu(memory, nullptr, model);
    Fpu fpu(memory);
    if (withCoprocessor) {
        cpu.AttachCoprocessor(&fpu);
    }
    memory.CopyIn(kCodeSegment, kOrigin, code);
    Registers& regs = cpu.Regs();
    // Data in a segment of its own, so that no loop writes over its code.
    regs.segment = {kDataSegment, kCodeSegment, kDataSegment, kDataSegment};
    regs.word[SP] = 0xFFFE;
    regs.ip = kOrigin;
    constexpr uint64_t kSlice = 10'000'000;
    uint64_t total = 0;
    for (auto _ : state) {
        total += cpu.Run(kSlice).executed;
    }
    state.counters["instructions"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_ArithmeticLoop(benchmark::State& state) { RunLoop(state, kArithmeticLoop); }
void BM_SieveLoop(benchmark::State& state) { RunLoop(state, kSieveLoop); }
void BM_CallLoop(benchmark::State& state) { RunLoop(state, kCallLoop); }
void BM_StringLoop(benchmark::State& state) { RunLoop(state, kStringLoop); }
void BM_RecursionLoop(benchmark::State& state) { RunLoop(state, kRecursionLoop); }
void BM_CoprocessorLoop(benchmark::State& state) { RunLoop(state, kCoprocessorLoop, CpuModel::I80486, true); }
// The same 16-bit code on the 8086 model, whose few differences sit off the hot path.
void BM_ArithmeticLoop8086(benchmark::State& state) { RunLoop(state, kArithmeticLoop, CpuModel::I8086); }
void BM_SieveLoop8086(benchmark::State& state) { RunLoop(state, kSieveLoop, CpuModel::I8086); }
void BM_Arithmetic32Loop(benchmark::State& state) { RunLoop(state, kArithmetic32Loop); }

BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SieveLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecursionLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoprocessorLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArithmeticLoop8086)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SieveLoop8086)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arithmetic32Loop)->Unit(benchmark::kMillisecond);

} // namespace

// Exposed to the machine benchmark, which runs the same sieve as a program.
std::span<const uint8_t> SieveProgram() { return kSieveLoop; }

} // namespace kestrel::dos

BENCHMARK_MAIN();
