/*
 * Checks the error information window that ShowErrorInformation opens from NASM.LOG on the
 * desktop. Each test writes a log into the program directory, opens the window in one queued
 * ui.Then step and checks the screen or the TErrorViewer in later steps, with keys and clicks in
 * between. The viewer's Lines, Current, Delta and Limit show what the list holds, which line is
 * highlighted and how far it is scrolled; Attr on screen cells shows the plain and highlighted
 * colours. The GoToError tests check that choosing a line naming a source and line number opens
 * that file with the caret on that line.
 */
#include <gtest/gtest.h>

#include "assemble/assembler_run.hpp"
#include "assemble/views/error_viewer.hpp"
#include "assemble/views/error_window.hpp"
#include "core/commands.hpp"
#include "core/shared_counters.hpp"
#include "editor/source_editor.hpp"
#include "editor/source_window.hpp"
#include "shell/error_information.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "ui/run/child_runner_fixture.hpp"
#include "ui/support/ui_harness.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// With no other window the error window is tiled over the whole desktop:
// its frame on row 1, its first line on row 2 from column 1.
constexpr int kFirstRow = 2;
// The list's last visible row: rows 2 to 22 give 21 lines in view.
constexpr int kLastRow = 22;

// Walks every view on the desktop and counts those the predicate accepts.
int Count(const std::function<bool(tv::TView*)>& what) {
    int n = 0;
    tv::TProgram::DeskTop->ForEach([&](tv::TView* v) { n += what(v) ? 1 : 0; });
    return n;
}

int ErrorWindows() {
    return Count([](tv::TView* v) { return dynamic_cast<TErrorWindow*>(v) != nullptr; });
}

int SourceWindows() {
    // The hidden clipboard window is a source window too; it does not count.
    return Count([](tv::TView* v) {
        auto* w = dynamic_cast<TSourceWindow*>(v);
        return w != nullptr && !w->IsClipboardWindow();
    });
}

// Assumes the application's error window is open; the cast is unchecked.
TErrorViewer* Viewer(UiHarness& ui) { return static_cast<TErrorWindow*>(ui.App().ErrorWindow)->Viewer; }

TEST(ErrorWindowTest, ListsTheLogInTheCyanWindowAtTheBottom) {
    UiHarness ui;
    WriteText(ui.ProgramDir() / "NASM.LOG", "a.asm:1: error: first\r\nb.asm:2: warning: second\r\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.App().ErrorWindowOpen);
        EXPECT_NE(ui.Row(1).find("Error information"), std::string::npos) << ui.Row(1);
        EXPECT_EQ(ui.Row(kFirstRow).substr(1, 21), "a.asm:1: error: first");
        EXPECT_EQ(ui.Row(kFirstRow + 1).substr(1, 24), "b.asm:2: warning: second");
        // 0x30 is the list's plain attribute, checked both on a listed line and on a blank row
        // below the list.
        EXPECT_EQ(ui.Attr(40, kFirstRow + 1), 0x30);
        EXPECT_EQ(ui.Attr(40, kFirstRow + 5), 0x30); // blank rows below the list
        // WindowCount also counts the hidden clipboard window, so one error window makes 2.
        EXPECT_EQ(Counters().WindowCount, 2);        // with the hidden clipboard window
        EXPECT_EQ(ui.App().ErrorWindow->HelpCtx, 1545);
    });
    ui.Run();
}

struct SpecialLogCase {
    const char* name;
    const char* contents; // null: no log at all
    const char* shown;
};

class SpecialLogTest : public ::testing::TestWithParam<SpecialLogCase> {};

TEST_P(SpecialLogTest, ShowsItsOneLine) {
    UiHarness ui;
    if (GetParam().contents != nullptr) WriteText(ui.ProgramDir() / "NASM.LOG", GetParam().contents);
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        // A missing log and an empty one each become exactly one line of text, so they can never
        // look like a list of messages.
        EXPECT_NE(ui.Row(kFirstRow).find(GetParam().shown), std::string::npos) << ui.Row(kFirstRow);
        EXPECT_EQ(Viewer(ui)->Lines->size(), 1u);
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Logs, SpecialLogTest,
                         ::testing::Values(SpecialLogCase{"Empty", "", "No errors occurred."},
                                           SpecialLogCase{"Missing", nullptr, "Error - unable to open error log."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorWindowTest, ALongLogIsCutAtOneHundredLinesAndSaysSo) {
    UiHarness ui;
    std::string log;
    // 150 lines is well past the 100 kept, so the cut must happen and be reported.
    for (int i = 1; i <= 150; ++i) log += "f.asm:" + std::to_string(i) + ": error: e\n";
    WriteText(ui.ProgramDir() / "NASM.LOG", log);
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        // The box comes before the window.
        EXPECT_TRUE(ui.ScreenContains("Error information trucated after"));
        EXPECT_TRUE(ui.ScreenContains("100 errors."));
        // The window is created only after the box is closed, so right after the call it is not
        // yet open.
        EXPECT_FALSE(ui.App().ErrorWindowOpen);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_TRUE(ui.App().ErrorWindowOpen);
        EXPECT_EQ(Viewer(ui)->Lines->size(), 100u);
        ui.Press(tv::kbCtrlPgDn);
    });
    ui.Then([&] {
        // Current is zero-based: index 99 is the 100th and last line kept, shown on the bottom row
        // with the highlight attribute 0x5F.
        EXPECT_EQ(Viewer(ui)->Current, 99);
        EXPECT_NE(ui.Row(kLastRow).find("f.asm:100: error: e"), std::string::npos) << ui.Row(kLastRow);
        EXPECT_EQ(ui.Attr(5, kLastRow), 0x5F);
    });
    ui.Run();
}

TEST(ErrorWindowTest, ALineOf300CharactersIsKeptWholeAndScrollsSidewaysToItsEnd) {
    UiHarness ui;
    WriteText(ui.ProgramDir() / "NASM.LOG", std::string(250, 'a') + std::string(50, 'b') + "\nnext\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        ASSERT_EQ(Viewer(ui)->Lines->size(), 2u);
        // The line is kept at its full 300 characters and not cut at the window's width.
        EXPECT_EQ(Viewer(ui)->Lines->front(), std::string(250, 'a') + std::string(50, 'b'));
        EXPECT_EQ(ui.Row(kFirstRow + 1).substr(1, 4), "next");
        ui.Press(tv::kbEnd); // as far right as the longest line goes
    });
    ui.Then([&] {
        // The window's 78 columns end with the line's end.
        EXPECT_EQ(ui.Row(kFirstRow).substr(1, 78), std::string(28, 'a') + std::string(50, 'b'));
    });
    ui.Run();
}

TEST(ErrorWindowTest, AFileNameInTheLogIsShownInTheScreensCharacters) {
    UiHarness ui;
    // The name is given in UTF-8 bytes and must show on screen as the single-byte characters the
    // screen uses, compared here by their byte values.
    WriteText(ui.ProgramDir() / "NASM.LOG", "gr\xc3\xbc\xc3\x9f"
                                            "e.asm:3: error: x\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("gr\x81\xe1"
                                      "e.asm:3: error: x"))
            << ui.Screen().ScreenText();
    });
    ui.Run();
}

TEST(ErrorWindowTest, ShortLinesStillScrollTheUsual255Columns) {
    UiHarness ui;
    WriteText(ui.ProgramDir() / "NASM.LOG", "short\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    // The viewer's Limit.x is 255 even though the longest line is only 5 characters long.
    ui.Then([&] { EXPECT_EQ(Viewer(ui)->Limit.x, 255); });
    ui.Run();
}

TEST(ErrorWindowTest, KeysMoveTheHighlightWithinTheList) {
    UiHarness ui;
    std::string log;
    // 40 lines are more than the 21 rows in view, so paging and scrolling both take effect.
    for (int i = 1; i <= 40; ++i) log += "f.asm:" + std::to_string(i) + ": e\n";
    WriteText(ui.ProgramDir() / "NASM.LOG", log);
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] { ui.Press(tv::kbCtrlPgUp); });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 0);
        // The highlight sits on the first row; after one Down it moves to the second row, and the
        // first goes back to the plain attribute.
        EXPECT_EQ(ui.Attr(3, kFirstRow), 0x5F);
        ui.Press(tv::kbUp); // at line 0: stays
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 0);
        ui.Press(tv::kbDown);
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 1);
        EXPECT_EQ(ui.Attr(3, kFirstRow), 0x30);
        EXPECT_EQ(ui.Attr(3, kFirstRow + 1), 0x5F);
        ui.Press(tv::kbPgDn); // a page is the height less one: 20 rows
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 21);
        EXPECT_EQ(Viewer(ui)->Delta.y, 1); // scrolled so that it is the bottom row
        ui.Press(tv::kbCtrlPgDn);
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 39);
        EXPECT_NE(ui.Row(kLastRow).find("f.asm:40: e"), std::string::npos);
        ui.Press(tv::kbDown); // at the last line: stays
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 39);
        ui.Press(tv::kbCtrlPgUp);
    });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 0);
        // Ctrl+PgUp goes back to the first line and also scrolls to the top again.
        EXPECT_EQ(Viewer(ui)->Delta.y, 0);
    });
    ui.Run();
}

class SourceFixture {
public:
    // Puts the source in a directory whose name holds a space, so the path in the log holds one
    // too; its 30 CRLF lines let a test check the caret row.
    explicit SourceFixture(UiHarness& ui) : path((ui.ProgramDir() / "my src" / "Prog.asm").string()) {
        fs::create_directories(fs::path(path).parent_path());
        std::string text;
        for (int i = 1; i <= 30; ++i) text += "nop ; line " + std::to_string(i) + "\r\n";
        WriteText(path, text);
    }
    std::string path;
};

TSourceWindow* CurrentSourceWindow() { return dynamic_cast<TSourceWindow*>(tv::TProgram::DeskTop->Current); }

TEST(GoToErrorTest, EnterOpensTheFileAtTheLine) {
    UiHarness ui;
    const SourceFixture source(ui);
    WriteText(ui.ProgramDir() / "NASM.LOG", "nasm: warning: x\n" + source.path + ":7: error: e\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] { ui.Press(tv::kbCtrlPgUp); });
    ui.Then([&] { ui.Press(tv::kbEnter); }); // line 0 names no source: nothing
    ui.Then([&] {
        EXPECT_EQ(SourceWindows(), 0);
        ui.Press(tv::kbDown);
    });
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        ASSERT_EQ(SourceWindows(), 1);
        TSourceWindow* window = CurrentSourceWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SourceEditor()->FileName, source.path);
        EXPECT_EQ(window->SourceEditor()->CaretPos.y, 6);
        EXPECT_TRUE(window->SourceEditor()->AutoIndent);
        EXPECT_TRUE(window->Options & tv::ofTileable);
    });
    ui.Run();
}

TEST(GoToErrorTest, AnOpenWindowIsBroughtForwardInsteadOfASecondOne) {
    UiHarness ui;
    const SourceFixture source(ui);
    WriteText(ui.ProgramDir() / "NASM.LOG", source.path + ":12: error: e\n" + source.path + ":3: error: f\n");
    ui.Then([&] {
        // A tileable source window for the same file is opened before the list, so choosing an
        // error must reuse it.
        auto window = std::make_unique<TSourceWindow>(tv::TRect(0, 0, 60, 15), source.path, 0);
        window->Options |= tv::ofTileable;
        ui.App().InsertWindow(std::move(window));
        ShowErrorInformation(ui.App());
    });
    ui.Then([&] {
        // The focus went back to the source window; the error window was tiled below it.
        EXPECT_NE(CurrentSourceWindow(), nullptr);
        // The error window is selected again so that the keys go to the list.
        ui.App().ErrorWindow->Select();
        ui.Press(tv::kbCtrlPgUp);
    });
    ui.Then([&] { ui.Press(tv::kbDown); });
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        EXPECT_EQ(SourceWindows(), 1);
        ASSERT_NE(CurrentSourceWindow(), nullptr);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->CaretPos.y, 2);
    });
    ui.Run();
}

TEST(GoToErrorTest, ADoubleClickGoesThereToo) {
    UiHarness ui;
    const SourceFixture source(ui);
    WriteText(ui.ProgramDir() / "NASM.LOG", "first\n" + source.path + ":20: error: e\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] { ui.Click(10, kFirstRow); });
    ui.Then([&] {
        EXPECT_EQ(Viewer(ui)->Current, 0);
        EXPECT_EQ(ui.Attr(3, kFirstRow), 0x5F);
        EXPECT_EQ(SourceWindows(), 0);
        ui.Click(10, kFirstRow + 1, true);
    });
    ui.Then([&] {
        ASSERT_NE(CurrentSourceWindow(), nullptr);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->CaretPos.y, 19);
    });
    ui.Run();
}

// A source whose path is over 300 characters (no single name may pass 255).
class LongPathSource {
public:
    explicit LongPathSource(UiHarness& ui) {
        fs::path dir = ui.ProgramDir();
        // Three directory names of 100 characters each keep every name under 255 while the whole
        // path passes 300.
        for (const char c : {'p', 'q', 'r'}) dir /= std::string(100, c);
        fs::create_directories(dir);
        path = (dir / "Long.asm").string();
        WriteText(path, "org 100h\nnop\nnop\nmov ax, nowhere\nret\n");
    }
    std::string path;
};

TEST(GoToErrorTest, ALineNumberPastColumn255IsStillJumpedTo) {
    UiHarness ui;
    const LongPathSource source(ui);
    // With a path this long, the ":4:" in the log line stands past column 255.
    ASSERT_GT(source.path.size(), 300u);
    WriteText(ui.ProgramDir() / "NASM.LOG", source.path + ":4: error: symbol `nowhere' not defined\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] { ui.Press(tv::kbCtrlPgUp); });
    ui.Then([&] { ui.Press(tv::kbEnter); });
    ui.Then([&] {
        ASSERT_NE(CurrentSourceWindow(), nullptr);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->FileName, source.path);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->CaretPos.y, 3);
    });
    ui.Run();
}

// The assembler's own message for a source with a long path: scrolled
// sideways, the window shows it, and Enter goes to its line.
TEST(GoToErrorTest, TheAssemblersMessageForALongPathIsShownSidewaysAndJumpedTo) {
    UiHarness ui;
    const LongPathSource source(ui);
    RecordingRunner runner;
    const ScopedChildRunner scope(runner);
    ui.Then([&] { AssembleFile(source.path); });
    ui.Then([&] {
        ASSERT_TRUE(ui.App().ErrorWindowOpen);
        ASSERT_FALSE(Viewer(ui)->Lines->empty());
        // rfind with position 0 only matches at the start, so this checks that the first line
        // begins with the path and the line number.
        EXPECT_EQ(Viewer(ui)->Lines->front().rfind(source.path + ":4: error:", 0), 0u) << Viewer(ui)->Lines->front();
        // The message text lies beyond the columns in view until the list is scrolled sideways.
        EXPECT_FALSE(ui.ScreenContains("nowhere"));
        ui.Press(tv::kbCtrlPgUp);
    });
    ui.Then([&] { ui.Press(tv::kbEnd); });
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("error: symbol `nowhere' not defined")) << ui.Row(kFirstRow);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        ASSERT_NE(CurrentSourceWindow(), nullptr);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->FileName, source.path);
        EXPECT_EQ(CurrentSourceWindow()->SourceEditor()->CaretPos.y, 3);
    });
    ui.Run();
}

TEST(ErrorWindowTest, ANewListReplacesTheOldWindow) {
    UiHarness ui;
    WriteText(ui.ProgramDir() / "NASM.LOG", "old\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        WriteText(ui.ProgramDir() / "NASM.LOG", "new\n");
        ShowErrorInformation(ui.App());
    });
    ui.Then([&] {
        // The second call replaces the first window: still one error window, the count unchanged,
        // and the new log on the first row.
        EXPECT_EQ(ErrorWindows(), 1);
        EXPECT_EQ(Counters().WindowCount, 2);
        EXPECT_EQ(ui.Row(kFirstRow).substr(1, 4), "new ");
    });
    ui.Run();
}

TEST(ErrorWindowTest, CloseAllClosesItAndTheApplicationForgetsIt) {
    UiHarness ui;
    WriteText(ui.ProgramDir() / "NASM.LOG", "x\n");
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    // The broadcast goes to every view on the desktop, the error window among them.
    ui.Then([&] { tv::Message(tv::TProgram::DeskTop, tv::evBroadcast, tv::cmCloseAll, nullptr); });
    ui.Then([&] {
        EXPECT_EQ(ErrorWindows(), 0);
        EXPECT_FALSE(ui.App().ErrorWindowOpen);
        // The window count drops back to 0 once close-all has run.
        EXPECT_EQ(Counters().WindowCount, 0);
    });
    ui.Run();
}

TEST(ErrorWindowTest, ItCannotShrinkBelowThirtyBySix) {
    UiHarness ui;
    // No log is written here; the window opens with the missing-log line, which is enough to check
    // its size limits.
    ui.Then([&] { ShowErrorInformation(ui.App()); });
    ui.Then([&] {
        tv::TPoint min, max;
        ui.App().ErrorWindow->SizeLimits(min, max);
        EXPECT_EQ(min, (tv::TPoint{30, 6}));
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
