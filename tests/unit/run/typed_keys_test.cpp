#include "run/typed_keys.hpp"

#include <gtest/gtest.h>

#include "term/key_decoder.hpp"
#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"
#include "tv/term/raw_input.hpp"

namespace kestrel {
namespace {

// Builds a raw key input carrying only a key code and shift state.
tv::TRawInput KeyInput(uint16_t keyCode, uint16_t shift = 0) {
    tv::TRawInput input;
    input.key = {keyCode, shift};
    return input;
}

struct StopKeyCase {
    const char* name;
    uint16_t keyCode;
    bool stops;
};

class StopKeyTest : public ::testing::TestWithParam<StopKeyCase> {};

TEST_P(StopKeyTest, OnlyCtrlCAndCtrlBackslashStop) {
    // Every case holds Ctrl, so plain c, Alt-C, Ctrl+] and Escape are refused because of their key
    // codes alone.
    EXPECT_EQ(IsStopKey(KeyInput(GetParam().keyCode, tv::kbCtrlShift)), GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StopKeyTest,
    ::testing::Values(StopKeyCase{"CtrlC", 0x2E03, true}, StopKeyCase{"CtrlBackslash", 0x2B1C, true},
                      StopKeyCase{"LetterC", 0x2E63, false}, StopKeyCase{"AltC", tv::kbAltC, false},
                      StopKeyCase{"CtrlBracket", 0x1A1B, false}, StopKeyCase{"Escape", tv::kbEsc, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes a terminal sends for the stop keys in raw mode decode to them.
TEST(StopKeyTest, TheTerminalsInterruptAndQuitBytesAreStopKeys) {
    for (const char* bytes : {"\x03", "\x1c"}) {
        // A fresh decoder for each byte, so one byte's state cannot affect the other.
        term::KeyDecoder decoder;
        decoder.Feed(bytes);
        auto input = decoder.Next();
        ASSERT_TRUE(input.has_value());
        // The byte is printed as a number, since 0x03 and 0x1C are not printable.
        EXPECT_TRUE(IsStopKey(tv::ToRawInput(std::move(*input)))) << static_cast<int>(bytes[0]);
    }
}

TEST(TypedKeysTest, TheStopKeyIsTakenAndEverythingElseComesOutInOrder) {
    tv::THeadlessScreen screen;
    tv::TEventQueue events(screen);
    // Keys a, Ctrl+C and b, then a resize to 90 by 30, all waiting on the screen.
    screen.PushKey(0x1E61); // a
    screen.PushKey(0x2E03, tv::kbCtrlShift);
    screen.PushKey(0x3062); // b
    screen.SetSize(90, 30);
    EXPECT_EQ(TakeTypedKeys(events), TypedKeys::Stop);
    // Every screen input was taken, not just the input up to the stop key.
    EXPECT_EQ(screen.PendingInputs(), 0u);

    bool resized = false;
    tv::TEvent first = events.GetEvent(0, resized);
    EXPECT_EQ(first.what, tv::evKeyDown);
    // Key a comes first even though Ctrl+C was pushed after it and removed.
    EXPECT_EQ(first.keyDown.keyCode, 0x1E61);
    // The resize of the screen is not lost either.
    EXPECT_TRUE(resized);
    tv::TEvent second = events.GetEvent(0, resized);
    EXPECT_EQ(second.keyDown.keyCode, 0x3062);
    // The resize is reported once, with the first event, and clears afterwards.
    EXPECT_FALSE(resized);
    // Only a and b are left in the queue, so Ctrl+C does not reach the program.
    EXPECT_EQ(events.GetEvent(0, resized).what, tv::evNothing);
}

TEST(TypedKeysTest, OtherKeysAloneAreKept) {
    tv::THeadlessScreen screen;
    tv::TEventQueue events(screen);
    screen.PushKey(tv::kbF9);
    // An F9 alone answers Kept and stays in the queue.
    EXPECT_EQ(TakeTypedKeys(events), TypedKeys::Kept);
    bool resized = false;
    EXPECT_EQ(events.GetEvent(0, resized).keyDown.keyCode, tv::kbF9);
}

TEST(TypedKeysTest, ARequestToEndIsAnsweredAndKeptForTheProgram) {
    tv::THeadlessScreen screen;
    tv::TEventQueue events(screen);
    tv::TRawInput stop;
    // A Stop-kind raw input carrying signal 15 arrives after a Ctrl+C.
    stop.kind = tv::TRawInput::Kind::Stop;
    stop.signal = 15;
    screen.PushKey(0x2E03, tv::kbCtrlShift);
    screen.PushInput(stop);
    // Ending wins over Stop even though Ctrl+C came first.
    EXPECT_EQ(TakeTypedKeys(events), TypedKeys::Ending);
    bool resized = false;
    // The test reads one event before asking for the signal. The signal is then still 15.
    events.GetEvent(0, resized);
    EXPECT_EQ(events.TakeStopSignal(), 15);
}

} // namespace
} // namespace kestrel
