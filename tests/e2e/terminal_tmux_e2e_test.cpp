// Keys typed at tmux reach a program on the terminal back end as the right
// BIOS codes, whichever terminal type tmux tells it it has.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/tmux_session.hpp"
#include "tv/keys.hpp"

namespace e2e {
namespace {

// A key by the name SendKeys passes to tmux, with the code and shift state the probe should show
// for it.
struct TmuxKey {
    const char* name; // tmux's key name
    uint16_t code;
    uint16_t state;
};

constexpr uint16_t kShift = tv::kbShift;
constexpr uint16_t kCtrl = tv::kbCtrlShift;
constexpr uint16_t kAlt = tv::kbAltShift;

const TmuxKey kTmuxKeys[] = {
    {"F1", tv::kbF1, 0},
    {"F5", tv::kbF5, 0},
    {"F9", tv::kbF9, 0},
    {"F10", tv::kbF10, 0},
    {"C-F9", tv::kbCtrlF9, kCtrl},
    {"M-F9", tv::kbAltF9, kAlt},
    {"S-F6", tv::kbShiftF6, kShift},
    {"M-F3", tv::kbAltF3, kAlt},
    {"M-x", tv::kbAltX, kAlt},
    {"C-Left", tv::kbCtrlLeft, kCtrl},
    {"S-Right", tv::kbRight, kShift},
    {"C-PPage", tv::kbCtrlPgUp, kCtrl},
    {"C-Home", tv::kbCtrlHome, kCtrl},
    {"S-IC", tv::kbShiftIns, kShift},
    {"C-DC", tv::kbCtrlDel, kCtrl},
    {"M-BSpace", tv::kbAltBack, kAlt},
    {"BTab", tv::kbShiftTab, kShift},
    {"C-y", 0x1519, kCtrl},
    {"Escape", tv::kbEsc, 0},
};

// The probe's line for the latest key carries a running count, so KeyText(3, 0x1519, 0x0004) is
// "LAST 3 K 1519 0004". The count makes each expected line differ from the one before even when
// the same key repeats, so a stale screen never matches.
std::string KeyText(int number, uint16_t code, uint16_t state) {
    char text[40];
    std::snprintf(text, sizeof text, "LAST %d K %04X %04X", number, code, state);
    return text;
}

class TmuxKeysTest : public ::testing::TestWithParam<const char*> {};

// Each terminal type runs the whole key list in one tmux session. Keys are sent only once the
// probe's banner is on screen, so none arrives before the probe reads.
TEST_P(TmuxKeysTest, KeysArriveThroughTmux) {
    TmuxOptions options;
    options.argv = {KESTREL_TERM_PROBE};
    options.defaultTerminal = GetParam();
    std::string error;
    auto session = TmuxSession::Start(options, &error);
    // A machine without tmux skips the test instead of failing it; any other start error fails.
    if (!session && error == "tmux is not installed") GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->WaitForText("TERM PROBE")) << session->Capture();

    int number = 0;
    std::vector<std::string> failures;
    // Keys are numbered from 1 in the order sent. The first key whose line does not appear is
    // recorded together with the screen.
    for (const auto& key : kTmuxKeys) {
        ASSERT_TRUE(session->SendKeys({key.name}));
        ++number;
        const std::string expected = KeyText(number, key.code, key.state);
        if (!session->WaitForText(expected)) {
            failures.push_back(std::string(key.name) + ": wanted \"" + expected + "\", screen:\n" + session->Capture());
            break; // the numbering is off from here on
        }
    }
    for (const auto& failure : failures) ADD_FAILURE() << failure;
}

// gtest parameter names may hold only letters, digits and underscores, so tmux-256color becomes
// tmux_256color.
INSTANTIATE_TEST_SUITE_P(TerminalTypes, TmuxKeysTest, ::testing::Values("screen", "tmux-256color", "xterm-256color"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

} // namespace
} // namespace e2e
