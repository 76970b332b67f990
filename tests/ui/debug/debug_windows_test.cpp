// What every debugger window shares: its help context, its place in the
// window list, and the broadcast that tells its owner it has closed.

#include <gtest/gtest.h>

#include <functional>

#include "core/commands.hpp"
#include "core/help_contexts.hpp"
#include "core/shared_counters.hpp"
#include "debug/views/debug_window_bounds.hpp"
#include "debug/views/fpu_window.hpp"
#include "debug/views/memory_window.hpp"
#include "debug/views/output_window.hpp"
#include "debug/views/registers_window.hpp"
#include "debug/views/stack_window.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "ui/debug/debug_ui_support.hpp"

namespace kestrel::test {
namespace {

// Notes the debugger's closing broadcasts, as the controller would.
class ClosedListener : public tv::TView {
public:
    // A one-cell view that adds broadcasts to its event mask so the close notices reach it, and
    // clears its visible bit so it does not show on the screen the tests read.
    ClosedListener() : tv::TView(tv::TRect(0, 0, 1, 1)) {
        EventMask |= tv::evBroadcast;
        State &= static_cast<uint16_t>(~tv::sfVisible);
    }
    // Keeps the info pointer of each cmDebugWindowClosed broadcast and ignores every other event,
    // so the tests can count the notices and match them to the window that closed.
    void HandleEvent(tv::TEvent& event) override {
        if (event.what == tv::evBroadcast && event.message.command == cmDebugWindowClosed)
            closed.push_back(event.message.infoPtr);
    }
    // One entry per broadcast, duplicates kept, so size() is the number of notices. The tests only
    // compare these pointers and never dereference them, because the window is already gone when
    // they are read.
    std::vector<void*> closed;
};

// One row per window kind: name becomes the test's suffix, helpContext is what GetHelpCtx must
// return, and title is text that must be on the screen while the window is open and gone after it
// closes.
struct WindowCase {
    const char* name;
    DebugWindowKind kind;
    uint16_t helpContext;
    const char* title;
};

// gtest uses this to print a case as its name instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Builds a window of the given kind at the bounds DebugWindowBounds gives for the current desktop
// size. Only the memory and stack windows take the memory source. Output breaks out of the switch
// to the final return, which also covers any value the switch does not list.
std::unique_ptr<TDebugWindow> MakeWindow(DebugWindowKind kind, MemorySource& memory) {
    const tv::TRect bounds = DebugWindowBounds(kind, tv::TProgram::DeskTop->Size);
    switch (kind) {
    case DebugWindowKind::Registers: return std::make_unique<TRegistersWindow>(bounds);
    case DebugWindowKind::Memory: return std::make_unique<TMemoryWindow>(bounds, memory);
    case DebugWindowKind::Stack: return std::make_unique<TStackWindow>(bounds, memory);
    case DebugWindowKind::Fpu: return std::make_unique<TFpuWindow>(bounds);
    case DebugWindowKind::Output: break;
    }
    return std::make_unique<TOutputWindow>(bounds);
}

class DebugWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(DebugWindowTest, HasItsHelpAndTellsTheApplicationWhenItCloses) {
    UiHarness ui;
    FakeMemory memory;
    ClosedListener* listener = nullptr;
    TDebugWindow* window = nullptr;
    int before = 0;
    ui.Then([&] {
        listener = tv::TProgram::DeskTop->Insert(std::make_unique<ClosedListener>());
        // Read before the window opens, so the last step shows that closing takes back exactly the
        // count that opening added.
        before = Counters().WindowCount;
        window = OpenWindow(MakeWindow(GetParam().kind, memory));
        ASSERT_NE(window, nullptr);
    });
    ui.Then([&] {
        EXPECT_EQ(window->GetHelpCtx(), GetParam().helpContext);
        EXPECT_EQ(window->Number, 0);
        EXPECT_TRUE(window->Options & tv::ofTileable);
        EXPECT_EQ(window->Flags, tv::wfMove | tv::wfGrow | tv::wfClose | tv::wfZoom);
        EXPECT_TRUE(ui.ScreenContains(GetParam().title));
        ui.Press(tv::kbAltF3); // Window > Close
    });
    ui.Then([&] {
        ASSERT_EQ(listener->closed.size(), 1u);
        // The notice must carry the closed window's own pointer; it is compared only, never
        // dereferenced.
        EXPECT_EQ(listener->closed.front(), window);
        EXPECT_EQ(Counters().WindowCount, before);
        EXPECT_FALSE(ui.ScreenContains(GetParam().title));
    });
    ui.Run();
}

TEST_P(DebugWindowTest, CountsAmongTheWindowsAndClosesWithCloseAll) {
    UiHarness ui;
    FakeMemory memory;
    ClosedListener* listener = nullptr;
    int before = 0;
    ui.Then([&] {
        listener = tv::TProgram::DeskTop->Insert(std::make_unique<ClosedListener>());
        before = Counters().WindowCount;
        OpenWindow(MakeWindow(GetParam().kind, memory));
    });
    ui.Then([&] {
        EXPECT_EQ(Counters().WindowCount, before + 1);
        // Checked with the window open, so the posted command is one the application will act on
        // and the close comes from cmCloseAll itself.
        EXPECT_TRUE(tv::TView::CommandEnabled(tv::cmCloseAll));
        // PutEvent only queues the command; the next step's checks show it has been handled before
        // that step runs.
        tv::TProgram::Application->PutEvent(tv::TEvent::Command(tv::cmCloseAll));
    });
    ui.Then([&] {
        EXPECT_EQ(listener->closed.size(), 1u);
        EXPECT_FALSE(ui.ScreenContains(GetParam().title));
    });
    ui.Run();
}

// The name lambda turns each case's name into the test suffix, so a failure reads as, for example,
// Windows/DebugWindowTest.CountsAmongTheWindowsAndClosesWithCloseAll/Fpu.
INSTANTIATE_TEST_SUITE_P(Windows, DebugWindowTest,
                         ::testing::Values(WindowCase{"Registers", DebugWindowKind::Registers, hcRegistersWindow,
                                                      "Registers"},
                                           WindowCase{"Memory", DebugWindowKind::Memory, hcMemoryWindow, "Memory"},
                                           WindowCase{"Stack", DebugWindowKind::Stack, hcStackWindow, "Stack"},
                                           WindowCase{"Fpu", DebugWindowKind::Fpu, hcFpuWindow, "FPU stack"},
                                           WindowCase{"Output", DebugWindowKind::Output, hcOutputWindow, "Output"}),
                         [](const auto& info) { return std::string(info.param.name); });

// On an 80 x 23 desktop each of the four usual windows must fit inside, be at least 16 x 6, and
// share no cell with the others. The FPU window is not in the set, so it may overlap them.
TEST(DebugWindowBoundsTest, TheUsualSetSharesAnEightyColumnDesktopWithoutOverlap) {
    const tv::TPoint desktop{80, 23};
    const DebugWindowKind separate[] = {DebugWindowKind::Registers, DebugWindowKind::Stack, DebugWindowKind::Memory,
                                        DebugWindowKind::Output};
    for (const DebugWindowKind a : separate) {
        const tv::TRect r = DebugWindowBounds(a, desktop);
        EXPECT_TRUE(r.a.x >= 0 && r.a.y >= 0 && r.b.x <= desktop.x && r.b.y <= desktop.y);
        EXPECT_GE(r.b.x - r.a.x, 16);
        EXPECT_GE(r.b.y - r.a.y, 6);
        for (const DebugWindowKind b : separate) {
            if (a == b) continue;
            tv::TRect overlap = r;
            overlap.Intersect(DebugWindowBounds(b, desktop));
            // Each pair is checked in both orders; on failure the two kinds are printed as their
            // integer values.
            EXPECT_TRUE(overlap.empty()) << static_cast<int>(a) << " and " << static_cast<int>(b);
        }
    }
    // Registers must reach the right edge and Memory the bottom edge, so together the set spans
    // the desktop.
    EXPECT_EQ(DebugWindowBounds(DebugWindowKind::Registers, desktop).b.x, 80);
    EXPECT_EQ(DebugWindowBounds(DebugWindowKind::Memory, desktop).b.y, 23);
}

} // namespace
} // namespace kestrel::test
