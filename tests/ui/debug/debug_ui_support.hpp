#pragma once
// Helpers of the debugger windows' UI tests: a memory of the program that
// records its writes, registers made by name, and where a window opened at
// the desktop's top left shows its inside on the 80 x 25 screen.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "debug/views/memory_source.hpp"
#include "tv/app/program.hpp"
#include "tv/windows/window.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {

// A window whose top left corner is the desktop's shows its first inside
// row and column here.
inline constexpr int kInsideTop = 2;
inline constexpr int kInsideLeft = 1;

// The window colours the debugger's windows draw in: the blue window's
// text and its highlight.
inline constexpr uint8_t kTextAttr = 0x1E;
inline constexpr uint8_t kHighlightAttr = 0x71;

class FakeMemory : public MemorySource {
public:
    static constexpr uint32_t kSize = 0x110000;
    static constexpr uint16_t kProgramSegment = 0x1000;

    FakeMemory() : bytes(kSize) {
        for (uint32_t i = 0; i < kSize; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }

    std::optional<std::vector<uint8_t>> ReadMemory(uint32_t linear, uint32_t size) override {
        ++reads;
        if (uint64_t{linear} + size > kSize) return std::nullopt;
        for (uint32_t i = 0; i < size; ++i)
            if (unreadable.count(linear + i) != 0) return std::nullopt;
        return std::vector<uint8_t>(bytes.begin() + linear, bytes.begin() + linear + size);
    }
    bool WriteMemory(uint32_t linear, std::span<const uint8_t> data) override {
        writes.emplace_back(linear, std::vector<uint8_t>(data.begin(), data.end()));
        if (uint64_t{linear} + data.size() > kSize) return false;
        std::copy(data.begin(), data.end(), bytes.begin() + linear);
        return true;
    }
    std::optional<uint32_t> LabelOffset(std::string_view name) override {
        const auto found = labels.find(std::string(name));
        if (found == labels.end()) return std::nullopt;
        return found->second;
    }
    uint16_t ProgramSegment() override { return kProgramSegment; }
    std::optional<I386Registers> Registers() override { return registers; }

    std::vector<uint8_t> bytes;
    std::set<uint32_t> unreadable;
    std::map<std::string, uint32_t> labels;
    std::optional<I386Registers> registers;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> writes;
    int reads = 0;
};

// Registers by gdb number: {{i386_register::kEax, 0x1234}, ...}.
inline I386Registers MakeRegisters(std::initializer_list<std::pair<unsigned, uint32_t>> values) {
    I386Registers r;
    for (const auto& [number, value] : values) r.word[number] = value;
    return r;
}

// Inserts a window into the desktop as the debugger does; the window stays
// the desktop's.
template <class Window> Window* OpenWindow(std::unique_ptr<Window> window) {
    return static_cast<Window*>(tv::TProgram::Application->InsertWindow(std::move(window)));
}

// Where text first shows on the screen, or {-1, -1}.
inline tv::TPoint FindOnScreen(UiHarness& ui, std::string_view text) {
    for (int y = 0; y < 25; ++y) {
        const size_t x = ui.Row(y).find(text);
        if (x != std::string::npos) return {static_cast<int>(x), y};
    }
    return {-1, -1};
}

} // namespace kestrel::test
