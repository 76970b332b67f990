// File > Print in a source window: the printer receives the editor's bytes
// exactly, whatever the caret; the progress window waits for a key at the
// end; a printer error is told after the window has gone, with the text
// unchanged; an empty text needs no key.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "sys/printer_device.hpp"
#include "tv/keys.hpp"
#include "ui/editor/editor_ui_support.hpp"
#include "ui/support/ui_harness.hpp"
#include "unit/sys/file_test_support.hpp"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;

// File > Print from the keyboard.
void PressPrint(UiHarness& ui) {
    // Alt+F opens the File menu and 'p' picks Print. Both keys are queued in the same step.
    ui.Press(tv::kbAltF);
    ui.Type("p");
}

// Four hundred CR LF lines with tabs and high bytes make a text thousands of bytes long. This lets
// the Start and Middle caret cases print far more than one screen.
std::string LongText() {
    std::string text;
    for (int line = 0; line < 400; ++line) text += "\tmov ax, " + std::to_string(line) + "\t; \xB0\xB1\xB2\r\n";
    return text;
}

// The caret is placed before printing. The expected output is the same in every position, so the
// caret must not affect what is printed.
enum class Caret { Start, Middle, End };

struct PrintCase {
    const char* name;
    std::string text;
    Caret caret;

    // PrintTo makes gtest show the case's name instead of dumping the struct's bytes.
    friend void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }
};

class EditorPrintTest : public ::testing::TestWithParam<PrintCase> {};

// kPrinterVariable is set to the path of printer.out in the program directory, and the test reads
// that file back and compares it with the source.
TEST_P(EditorPrintTest, ThePrinterReceivesTheEditorsBytes) {
    UiHarness ui;
    const fs::path printed = ui.ProgramDir() / "printer.out";
    const ScopedEnvironment printer(kPrinterVariable, printed.string());
    const fs::path source = ui.ProgramDir() / "prog.asm";
    WriteFile(source, GetParam().text);
    TFileTextEditor* editor = nullptr;
    ui.Then([&] {
        TSourceWindow* window = OpenSourceWindow(ui.App(), source.string());
        ASSERT_NE(window, nullptr);
        editor = window->Editor;
        ASSERT_EQ(editor->Text(), GetParam().text);
        // Middle is TextLen / 2. For "x" that would be 0, so OneByte uses Start.
        const uint16_t caret = GetParam().caret == Caret::Start    ? 0
                               : GetParam().caret == Caret::Middle ? editor->TextLen / 2
                                                                   : editor->TextLen;
        editor->SetCaret(caret, 0);
    });
    ui.Then([&] { PressPrint(ui); });
    // The printer file already matches before any key is pressed: the output is complete while the
    // progress window is still waiting.
    ui.Then([&] {
        // The last byte has gone out: the window waits for any key.
        EXPECT_TRUE(ui.ScreenContains("Printing completed")) << ui.Screen().ScreenText();
        // A row of twenty identical cells is the full progress bar.
        EXPECT_TRUE(ui.ScreenContains(std::string(20, '\xFE')));
        EXPECT_EQ(ReadFile(printed), GetParam().text);
        ui.Press('x');
    });
    // The 'x' only closes the progress window. The window disappears, no error box follows, and
    // the text stays as it was and unmodified.
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Printing file"));
        EXPECT_FALSE(ui.ScreenContains("Error printing"));
        EXPECT_EQ(ReadFile(printed), GetParam().text);
        // The key that ended the wait went nowhere.
        EXPECT_EQ(editor->Text(), GetParam().text);
        EXPECT_FALSE(editor->Modified);
    });
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Texts, EditorPrintTest,
                         ::testing::Values(PrintCase{"CrLfTabsAndHighBytes",
                                                     "\tmov dx, msg\r\nmsg db '\x80\xB0\xDB\xFE\xFF', 0\r\n",
                                                     Caret::End},
                                           PrintCase{"OneByte", "x", Caret::Start},
                                           PrintCase{"CaretInTheMiddle", LongText(), Caret::Middle},
                                           PrintCase{"CaretAtTheStart", LongText(), Caret::Start}),
                         [](const auto& info) { return std::string(info.param.name); });

// Printer errors: the progress runs to the end, then the window closes and
// the error is told with the file's name.
struct ErrorCase {
    const char* name;
    // When untitled, the window is opened with an empty name and the text is inserted instead of
    // read from the file.
    bool untitled;
    // When true, the failure comes from the lpr script. Otherwise the printer is /dev/full, where
    // every write fails.
    bool failingCommand; // else /dev/full

    friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }
};

class EditorPrintErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The lpr script reads all of its input and exits with status 1. The optionals let each branch
// build only the environment it needs, while keeping it alive until the test ends.
TEST_P(EditorPrintErrorTest, IsToldAfterTheWindowHasClosed) {
    UiHarness ui;
    const std::string text = "org 100h\r\n\tret\r\n";
    const fs::path source = ui.ProgramDir() / "prog.asm";
    WriteFile(source, text);
    const fs::path bin = ui.ProgramDir() / "bin";
    fs::create_directory(bin);
    WriteFile(bin / "lpr", "#!/bin/sh\ncat > /dev/null\nexit 1\n");
    ::chmod((bin / "lpr").c_str(), 0755);
    std::optional<ScopedEnvironment> printer;
    std::optional<ScopedEnvironment> path;
    if (GetParam().failingCommand) {
        printer.emplace(kPrinterVariable, std::nullopt);
        // With kPrinterVariable cleared, bin is put first on PATH, so the lpr found there is the
        // failing script.
        path.emplace("PATH", bin.string() + ":/usr/bin:/bin");
    } else {
        printer.emplace(kPrinterVariable, "/dev/full");
    }
    TFileTextEditor* editor = nullptr;
    ui.Then([&] {
        TSourceWindow* window = OpenSourceWindow(ui.App(), GetParam().untitled ? "" : source.string());
        ASSERT_NE(window, nullptr);
        editor = window->Editor;
        if (GetParam().untitled) editor->InsertText(text, false);
    });
    ui.Then([&] { PressPrint(ui); });
    // Even when the printer fails, the progress runs to "Printing completed" with no error shown
    // yet. The Enter closes the progress window.
    ui.Then([&] {
        EXPECT_TRUE(ui.ScreenContains("Printing completed")) << ui.Screen().ScreenText();
        EXPECT_FALSE(ui.ScreenContains("Error printing"));
        ui.Press(tv::kbEnter);
    });
    // Only now is the error box shown. An untitled text has an empty name, so its message reads
    // "Error printing file .".
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Printing file")) << ui.Screen().ScreenText();
        // The file's full name may take a line of its own in the box.
        EXPECT_TRUE(ui.ScreenContains(GetParam().untitled ? "Error printing file ." : "Error printing file"))
            << ui.Screen().ScreenText();
        if (!GetParam().untitled) {
            EXPECT_TRUE(ui.ScreenContains("prog.asm.")) << ui.Screen().ScreenText();
        }
        EXPECT_EQ(editor->Text(), text);
        ui.Press(tv::kbEnter);
    });
    ui.Then([&] {
        EXPECT_FALSE(ui.ScreenContains("Error printing"));
        EXPECT_EQ(editor->Text(), text);
        // Printing itself never changes Modified. Only the untitled case, which inserted its text,
        // is modified.
        EXPECT_EQ(editor->Modified, GetParam().untitled);
    });
    // Only the untitled case has unsaved changes to discard before quitting.
    if (GetParam().untitled) QuitWithoutSaving(ui, 1);
    ui.Run();
}

INSTANTIATE_TEST_SUITE_P(Printers, EditorPrintErrorTest,
                         ::testing::Values(ErrorCase{"DeviceFull", false, false},
                                           ErrorCase{"FailingCommand", false, true},
                                           ErrorCase{"UntitledOnAFullDevice", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty text shows no progress window and needs no key. It also never creates the printer file.
TEST(EditorPrintTest, AnEmptyTextNeedsNoKeyAndSendsNothing) {
    UiHarness ui;
    const fs::path printed = ui.ProgramDir() / "printer.out";
    const ScopedEnvironment printer(kPrinterVariable, printed.string());
    TFileTextEditor* editor = nullptr;
    ui.Then([&] {
        TSourceWindow* window = OpenSourceWindow(ui.App(), "");
        ASSERT_NE(window, nullptr);
        editor = window->Editor;
    });
    ui.Then([&] { PressPrint(ui); });
    ui.Then([&] {
        // Print came back without waiting: this step runs in the main loop.
        EXPECT_EQ(tv::TProgram::DeskTop->Current, editor->Owner);
        EXPECT_FALSE(ui.ScreenContains("Printing"));
        EXPECT_FALSE(ui.ScreenContains("Error printing"));
        EXPECT_FALSE(fs::exists(printed));
    });
    ui.Run();
}

} // namespace
} // namespace kestrel::test
