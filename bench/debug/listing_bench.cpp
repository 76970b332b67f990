// The IDE's own share of the debugger on a big program (10,000 source
// lines): reading the listing once when the program starts, and at each
// stop finding the source line of the instruction, which is all the IDE
// adds to a step besides the machine's round trip.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "assemble/listing_map.hpp"
#include "debug_bench.hpp"

namespace kestrel::debug_bench {
namespace {

constexpr int kSourceLines = 10000;

// The lines the big program repeats: code of several lengths, a line
// without code, a comment.
constexpr std::array<std::string_view, 12> kLines = {
    "    mov ax, 1234h",  "    add bx, ax",       "    inc cx",     "",
    "    mov [si+4], dx", "    cmp word [di], 7", "    ; a remark", "    push ax",
    "    pop ax",         "    xor dx, dx",       "    shl bx, 1",  "    mov byte [bx], 9"};

// Roughly kSourceLines lines with a label every fifty and a jump back from
// each label's block, so that the listing has the variety of a real one.
std::string BigProgram() {
    std::string source = "org 100h\nstart:\n";
    int line = 2;
    for (int block = 0; line < kSourceLines - 2; ++block) {
        source += "block" + std::to_string(block) + ":\n";
        ++line;
        for (int i = 0; i < 48 && line < kSourceLines - 2; ++i, ++line) {
            source += kLines[static_cast<size_t>(line) % kLines.size()];
            source += '\n';
        }
        source += "    jmp block" + std::to_string(block) + "\n";
        ++line;
    }
    source += "    mov ax, 4C00h\n    int 21h\n";
    return source;
}

void BM_ListingRead(benchmark::State& state, const std::string& listing) {
    for (auto _ : state) {
        ListingMap map = ListingMap::Read(listing);
        benchmark::DoNotOptimize(map);
    }
    state.counters["spans"] = static_cast<double>(ListingMap::Read(listing).Spans().size());
}

// The stops come at addresses in no particular order.
std::vector<uint32_t> ShuffledAddresses(const ListingMap& map) {
    std::vector<uint32_t> addresses;
    for (const ListingMap::Span& span : map.Spans()) addresses.push_back(span.address);
    std::shuffle(addresses.begin(), addresses.end(), std::mt19937(7));
    return addresses;
}

void BM_PlaceOf(benchmark::State& state, const std::string& listing) {
    const ListingMap map = ListingMap::Read(listing);
    const std::vector<uint32_t> addresses = ShuffledAddresses(map);
    if (addresses.empty()) {
        state.SkipWithError("the listing maps no code");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        auto place = map.PlaceOf(addresses[next]);
        benchmark::DoNotOptimize(place);
        next = next + 1 == addresses.size() ? 0 : next + 1;
    }
}

// A breakpoint's or Run to cursor's line turned into an address.
void BM_AddressOf(benchmark::State& state, const std::string& listing) {
    const ListingMap map = ListingMap::Read(listing);
    std::vector<int> lines(kSourceLines);
    for (int i = 0; i < kSourceLines; ++i) lines[static_cast<size_t>(i)] = i + 1;
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    size_t next = 0;
    for (auto _ : state) {
        auto address = map.AddressOf({"", lines[next]});
        benchmark::DoNotOptimize(address);
        next = next + 1 == lines.size() ? 0 : next + 1;
    }
}

} // namespace

bool RegisterListingBenchmarks(const std::filesystem::path& dir, std::string& error) {
    const auto big = Assemble(dir, "big", BigProgram());
    if (!big) {
        error = "the big program did not assemble";
        return false;
    }
    benchmark::RegisterBenchmark("BM_ListingRead/10000_lines", BM_ListingRead, big->listing)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlaceOf/10000_lines", BM_PlaceOf, big->listing)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_AddressOf/10000_lines", BM_AddressOf, big->listing)->Unit(benchmark::kMicrosecond);
    return true;
}

} // namespace kestrel::debug_bench
