// The start-up logo as a user meets it: KESTREL.SPF full screen on a
// terminal of 256 colours or more, gone at a key that the desktop never
// sees, the text banner instead where the picture cannot be shown, and the
// terminal given back whole even when the program is killed over it.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/ide_session.hpp"
#include "term/picture_layout.hpp"
#include "term/terminal_colors.hpp"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kBanner = "The KESTREL Integrated Development Environment";
constexpr std::string_view kHalfBlock = "\xE2\x96\x80";
constexpr std::size_t kSpfSize = 10 + 768 + 64000;

// The test picture: each quarter has its own pair of colours, and in each
// the rows alternate between them every four pixels, so that a cell of an
// 80x25 terminal (eight pixels high) shows the first colour in its top half
// and the second in its bottom half. Register 1 + quarter * 2 + (y / 4) % 2.
constexpr term::Rgb kQuarterColors[4][2] = {
    {{255, 0, 0}, {0, 255, 0}},     // top left: red over green
    {{0, 0, 255}, {255, 255, 0}},   // top right: blue over yellow
    {{0, 255, 255}, {255, 0, 255}}, // bottom left: cyan over magenta
    {{255, 255, 255}, {130, 0, 0}}, // bottom right: white over dark red (DAC level 32)
};

uint8_t DacLevel(uint8_t level8) { return level8 == 130 ? 32 : level8 / 4; }

std::string QuartersSpf(char first = '\x03', std::size_t size = kSpfSize) {
    std::string bytes(kSpfSize, '\0');
    bytes.replace(0, 4, "\x03SPF");
    bytes[0] = first;
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int half = 0; half < 2; ++half) {
            const std::size_t at = 10 + static_cast<std::size_t>(1 + quarter * 2 + half) * 3;
            const term::Rgb color = kQuarterColors[quarter][half];
            bytes[at] = static_cast<char>(DacLevel(color.r));
            bytes[at + 1] = static_cast<char>(DacLevel(color.g));
            bytes[at + 2] = static_cast<char>(DacLevel(color.b));
        }
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int quarter = (y >= 100 ? 2 : 0) + (x >= 160 ? 1 : 0);
            bytes[778 + static_cast<std::size_t>(y * 320 + x)] = static_cast<char>(1 + quarter * 2 + (y / 4) % 2);
        }
    }
    bytes.resize(size);
    return bytes;
}

std::string BuiltLogo() {
    std::ifstream in(BuiltProgramDir() / "KESTREL.SPF", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

IdeSession::Options LogoOptions(std::string spf, std::vector<std::pair<std::string, std::string>> environment) {
    IdeSession::Options options;
    options.skipBanner = false;
    if (!spf.empty()) options.programFiles = {{"KESTREL.SPF", std::move(spf)}};
    options.environment = std::move(environment);
    return options;
}

bool ShowsHalfBlock(const PtyTerminal& term, int column, int row) {
    return term.CellAt(column, row).utf8 == kHalfBlock;
}

struct DepthCase {
    const char* name;
    bool trueColor;
};

class IdeLogoDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(IdeLogoDepthTest, ShowsThePictureAndAKeyEndsItUnseenByTheDesktop) {
    const DepthCase& c = GetParam();
    std::vector<std::pair<std::string, std::string>> environment;
    if (c.trueColor) environment.emplace_back("COLORTERM", "truecolor");
    IdeSession ide(LogoOptions(QuartersSpf(), environment));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();
    // 80x25: the picture is 66 cells wide from column 7, 25 rows high. It
    // arrives row by row, so the whole of it is there once its last row is.
    ASSERT_TRUE(term.WaitFor([&] { return ShowsHalfBlock(term, 62, 20) && ShowsHalfBlock(term, 72, 24); }))
        << term.ScreenText();
    EXPECT_TRUE(term.Screen().AltScreen());
    EXPECT_FALSE(term.Screen().CursorVisible());
    const struct {
        int column, row, quarter;
    } cells[] = {{17, 3, 0}, {62, 3, 1}, {17, 20, 2}, {62, 20, 3}, {8, 0, 0}, {72, 24, 3}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.column << "," << cell.row);
        const Cell shown = term.CellAt(cell.column, cell.row);
        EXPECT_EQ(shown.utf8, kHalfBlock);
        const term::Rgb top = kQuarterColors[cell.quarter][0];
        const term::Rgb bottom = kQuarterColors[cell.quarter][1];
        if (c.trueColor) {
            EXPECT_EQ(shown.foreground.rgb, top);
            EXPECT_EQ(shown.background.rgb, bottom);
        } else {
            EXPECT_EQ(shown.foreground.index, term::Nearest256(top));
            EXPECT_EQ(shown.background.index, term::Nearest256(bottom));
        }
    }
    // The border beside the picture is black.
    EXPECT_EQ(term.CellAt(3, 12).background.rgb, (term::Rgb{0, 0, 0}));
    EXPECT_EQ(term.CellAt(3, 12).utf8, " ");

    // Alt+F: on the desktop it would open the File menu.
    term.Send("\x1b"
              "f");
    ASSERT_TRUE(ide.WaitForDesktop());
    term.Send("\x1b"
              "e");
    ASSERT_TRUE(term.WaitForText("Show clipboard"));
    EXPECT_EQ(term.Output().find("Change dir"), std::string::npos);
    EXPECT_EQ(term.Output().find(kBanner), std::string::npos);
    term.Send("\x1b");
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(term.TerminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Depths, IdeLogoDepthTest,
                         ::testing::Values(DepthCase{"TrueColor", true}, DepthCase{"Colors256", false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

struct BannerCase {
    const char* name;
    std::string spf; // empty: no file
    std::vector<std::pair<std::string, std::string>> environment;
};

const std::vector<std::pair<std::string, std::string>> kTrueColor = {{"COLORTERM", "truecolor"}};

class IdeLogoBannerTest : public ::testing::TestWithParam<BannerCase> {};

// Where the picture cannot be shown the banner is written on the main screen
// as it was, and a key still goes to the desktop.
TEST_P(IdeLogoBannerTest, TextBannerOnTheScreenAsItWas) {
    const BannerCase& c = GetParam();
    IdeSession ide(LogoOptions(c.spf, c.environment));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();
    ASSERT_TRUE(term.WaitForText(kBanner)) << term.ScreenText();
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_EQ(term.Output().find(kHalfBlock), std::string::npos);
    term.Send(" ");
    ASSERT_TRUE(ide.WaitForDesktop());
    EXPECT_EQ(ide.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    NoPicture, IdeLogoBannerTest,
    ::testing::Values(BannerCase{"SixteenColours", QuartersSpf(), {{"TERM", "xterm"}}},
                      BannerCase{"NoColourWanted", QuartersSpf(), {{"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}}},
                      BannerCase{"SignatureOfLength4", QuartersSpf('\x04'), kTrueColor},
                      BannerCase{"OnePictureByteShort", QuartersSpf('\x03', kSpfSize - 1), kTrueColor},
                      BannerCase{"NoFile", "", kTrueColor}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

TEST(IdeLogoTest, TheBuiltLogoGivesWayToTheDesktopByItself) {
    IdeSession ide(LogoOptions(BuiltLogo(), {{"COLORTERM", "truecolor"}}));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();
    ASSERT_TRUE(term.WaitFor([&] { return term.Screen().AltScreen() && term.Screen().Contains(kHalfBlock); }));
    // About five seconds by the clock's seconds.
    ASSERT_TRUE(ide.Term().WaitForText("F1 Help", 12s));
    EXPECT_EQ(term.Output().find(kBanner), std::string::npos);
    EXPECT_EQ(ide.Quit(), 0);
    EXPECT_TRUE(term.TerminalRestored());
}

TEST(IdeLogoTest, AResizedTerminalGetsThePictureAtItsNewSize) {
    IdeSession ide(LogoOptions(QuartersSpf(), {{"COLORTERM", "truecolor"}}));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();
    ASSERT_TRUE(term.WaitFor([&] { return ShowsHalfBlock(term, 62, 20); }));
    term.Resize(120, 30);
    const term::PictureLayout layout(320, 200, {120, 30});
    const int right = layout.Left() + layout.Columns() - 1;
    ASSERT_TRUE(term.WaitFor([&] { return ShowsHalfBlock(term, right, 29); })) << term.ScreenText();
    EXPECT_EQ(term.CellAt(right + 1, 29).utf8, " ");
    EXPECT_EQ(term.CellAt(layout.Left() - 1, 0).utf8, " ");
    term.Send(" ");
    ASSERT_TRUE(ide.WaitForDesktop());
    EXPECT_EQ(ide.Quit(), 0);
}

TEST(IdeLogoTest, SigtermOverThePictureGivesTheTerminalBack) {
    IdeSession ide(LogoOptions(QuartersSpf(), {{"COLORTERM", "truecolor"}}));
    ASSERT_TRUE(ide.Started()) << ide.StartError();
    PtyTerminal& term = ide.Term();
    ASSERT_TRUE(term.WaitFor([&] { return ShowsHalfBlock(term, 62, 20); }));
    EXPECT_FALSE(term.LineMode());
    term.Signal(SIGTERM);
    const auto status = term.WaitForExit();
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(term.TerminalRestored());
    EXPECT_TRUE(term.LineMode());
}

} // namespace
} // namespace e2e
