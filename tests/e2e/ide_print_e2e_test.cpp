// Printing through the real terminal: File > Print hands the file's bytes to
// the system's print command (a stand-in `lpr` first on PATH that records
// what it reads), shows "Printing completed" and waits for a key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "support/ide_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A directory of its own for the stand-in command and its record.
class StandInPrinter {
public:
    StandInPrinter() {
        std::string pattern = (fs::temp_directory_path() / "kestrel-lpr-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        std::ofstream(dir_ / "lpr", std::ios::binary) << "#!/bin/sh\ncat > '" << Record().string() << "'\n";
        ::chmod((dir_ / "lpr").c_str(), 0755);
    }
    ~StandInPrinter() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    StandInPrinter(const StandInPrinter&) = delete;
    StandInPrinter& operator=(const StandInPrinter&) = delete;

    fs::path Record() const { return dir_ / "printed"; }
    std::string Path() const {
        const char* path = std::getenv("PATH");
        return dir_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    }

private:
    fs::path dir_;
};

TEST(IdePrintE2eTest, FilePrintSendsTheFileToThePrintCommand) {
    const StandInPrinter lpr;
    IdeSession::Options options;
    options.environment = {{"PATH", lpr.Path()}};
    options.dosMachine = false; // nothing here runs a program
    IdeSession ide(options);
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    const std::string text = "\torg 100h\r\nstart:\tmov ah, 9\t; \xB0\xB1\r\n\tret\r\n";
    std::ofstream(ide.WorkDir() / "prog.asm", std::ios::binary) << text;

    ide.Term().Send("\x1bOR"); // F3
    ASSERT_TRUE(ide.Term().WaitForText("Open file"));
    ide.Term().Send("prog.asm\r");
    ASSERT_TRUE(ide.Term().WaitForText(" prog.asm "));

    ide.Term().Send("\x1b"
                    "f"); // Alt+F, Print
    ASSERT_TRUE(ide.Term().WaitForText("Reopen"));
    ide.Term().Send("p");
    ASSERT_TRUE(ide.Term().WaitForText("Printing completed"));
    EXPECT_EQ(ide.ReadFile(lpr.Record()), text);

    ide.Term().Send(" ");
    ASSERT_TRUE(ide.Term().WaitFor([&] { return ide.Term().ScreenText().find("Printing") == std::string::npos; }));
    EXPECT_EQ(ide.Term().ScreenText().find("Error printing"), std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(ide.Term().TerminalRestored());
}

} // namespace
} // namespace e2e
