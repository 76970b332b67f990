/*
 * Turns draws from one seeded Mersenne Twister into input queued on the headless screen, and
 * returns a short description of each event for traces. Next picks a kind of event, and that kind
 * then draws its own details with Below. Below also serves the driver's menu-command choices from
 * the same sequence, so a run repeats exactly only when the same seed meets the same calls in the
 * same order.
 */
#include "monkey_events.hpp"

#include <array>
#include <string_view>

#include "tv/keys.hpp"

namespace kestrel::monkey {
namespace {

// What typing and pasting draw from: no "/", "\", "." or "~", so that no
// name typed into a file dialog leaves the run's directory.
constexpr std::string_view kTyped =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789  ,;'[]()+-*=$_#@!?%&";

constexpr std::array<uint16_t, 52> kEditingKeys = {
    tv::kbUp,      tv::kbDown,      tv::kbLeft,      tv::kbRight,    tv::kbHome,    tv::kbEnd,      tv::kbPgUp,
    tv::kbPgDn,    tv::kbIns,       tv::kbDel,       tv::kbBack,     tv::kbEnter,   tv::kbTab,      tv::kbShiftTab,
    tv::kbEsc,     tv::kbCtrlLeft,  tv::kbCtrlRight, tv::kbCtrlHome, tv::kbCtrlEnd, tv::kbCtrlPgUp, tv::kbCtrlPgDn,
    tv::kbCtrlIns, tv::kbShiftIns,  tv::kbShiftDel,  tv::kbCtrlDel,  tv::kbAltBack, tv::kbCtrlA,    tv::kbCtrlB,
    tv::kbCtrlC,   tv::kbCtrlD,     tv::kbCtrlE,     tv::kbCtrlF,    tv::kbCtrlG,   tv::kbCtrlH,    tv::kbCtrlJ,
    tv::kbCtrlK,   tv::kbCtrlL,     tv::kbCtrlN,     tv::kbCtrlO,    tv::kbCtrlP,   tv::kbCtrlQ,    tv::kbCtrlR,
    tv::kbCtrlS,   tv::kbCtrlT,     tv::kbCtrlU,     tv::kbCtrlV,    tv::kbCtrlW,   tv::kbCtrlX,    tv::kbCtrlY,
    tv::kbCtrlZ,   tv::kbCtrlEnter, tv::kbCtrlBack,
};

// Every Alt+letter but Alt+X, which quits.
constexpr std::array<uint16_t, 25> kAltLetters = {
    tv::kbAltA, tv::kbAltB, tv::kbAltC, tv::kbAltD, tv::kbAltE, tv::kbAltF, tv::kbAltG, tv::kbAltH, tv::kbAltI,
    tv::kbAltJ, tv::kbAltK, tv::kbAltL, tv::kbAltM, tv::kbAltN, tv::kbAltO, tv::kbAltP, tv::kbAltQ, tv::kbAltR,
    tv::kbAltS, tv::kbAltT, tv::kbAltU, tv::kbAltV, tv::kbAltW, tv::kbAltY, tv::kbAltZ,
};

// F1 of each modifier; F2 .. F10 follow it one scan code apart.
constexpr std::array<uint16_t, 4> kFirstFunctionKeys = {tv::kbF1, tv::kbShiftF1, tv::kbCtrlF1, tv::kbAltF1};

// Fills four digits from the right, taking the low nibble and shifting right by four each step;
// for example, 300 gives "012C".
std::string Hex(uint16_t value) {
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i, value = static_cast<uint16_t>(value >> 4)) text[i] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

std::string Place(tv::TPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

} // namespace

// The bands give typing 35 in 100 events, editing keys 23, function keys 8, Alt letters 7, the
// mouse 20, pastes 4 and resizes 3.
std::string MonkeyEvents::Next(tv::THeadlessScreen& screen) {
    const int roll = Below(100);
    if (roll < 35) return TypeCharacter(screen);
    if (roll < 58) return PressEditingKey(screen);
    if (roll < 66) return PressFunctionKey(screen);
    if (roll < 73) return PressAltLetter(screen);
    if (roll < 93) return UseMouse(screen);
    if (roll < 97) return Paste(screen);
    return Resize(screen);
}

std::string MonkeyEvents::TypeCharacter(tv::THeadlessScreen& screen) {
    // The space appears twice in kTyped, so it is drawn twice as often as any other character.
    const std::string text(1, kTyped[static_cast<std::size_t>(Below(static_cast<int>(kTyped.size())))]);
    screen.PushText(text);
    return "type '" + text + "'";
}

std::string MonkeyEvents::PressEditingKey(tv::THeadlessScreen& screen) {
    const uint16_t key = kEditingKeys[static_cast<std::size_t>(Below(kEditingKeys.size()))];
    // Shift with the cursor keys selects.
    const uint16_t shift = Below(4) == 0 ? tv::kbLeftShift : 0;
    screen.PushKey(key, shift);
    return "key " + Hex(key) + (shift != 0 ? " with Shift" : "");
}

std::string MonkeyEvents::PressFunctionKey(tv::THeadlessScreen& screen) {
    // The first draw picks the modifier's F1 and the second adds 0 to 9 steps of 0x100; for
    // example, draws 2 and 3 give kbCtrlF1 + 0x300, which is Ctrl+F4 by the table's rule.
    const auto key = static_cast<uint16_t>(kFirstFunctionKeys[static_cast<std::size_t>(Below(4))] + 0x100 * Below(10));
    screen.PushKey(key);
    return "key " + Hex(key);
}

std::string MonkeyEvents::PressAltLetter(tv::THeadlessScreen& screen) {
    const uint16_t key = kAltLetters[static_cast<std::size_t>(Below(kAltLetters.size()))];
    screen.PushKey(key);
    return "key " + Hex(key);
}

std::string MonkeyEvents::UseMouse(tv::THeadlessScreen& screen) {
    const tv::TPoint size = screen.size();
    const auto somewhere = [&] { return tv::TPoint{Below(size.x), Below(size.y)}; };
    const tv::TPoint at = somewhere();
    // Cases 0 and 1 both click, so a plain left click is drawn twice as often as each other
    // action; every press is followed by a release at the same point.
    switch (Below(6)) {
    case 0:
    case 1:
        screen.PushMouse(at, tv::mbLeftButton);
        screen.PushMouse(at, 0);
        return "click " + Place(at);
    case 2:
        for (int i = 0; i < 2; ++i) {
            screen.PushMouse(at, tv::mbLeftButton);
            screen.PushMouse(at, 0);
        }
        return "double click " + Place(at);
    case 3:
        screen.PushMouse(at, tv::mbRightButton);
        screen.PushMouse(at, 0);
        return "right click " + Place(at);
    case 4: {
        screen.PushMouse(at, tv::mbLeftButton);
        tv::TPoint to = at;
        // The drag makes one to four moves with the button held, each to a new random point, then
        // releases where the last move ended; with one move, the release comes at that move's
        // point.
        for (int moves = 1 + Below(4); moves > 0; --moves) {
            to = somewhere();
            screen.PushMouse(to, tv::mbLeftButton);
        }
        screen.PushMouse(to, 0);
        return "drag " + Place(at) + " to " + Place(to);
    }
    default: {
        const bool up = Below(2) == 0;
        // The wheel event carries no button, and its direction is a fair draw.
        screen.PushMouse(at, 0, 0, up ? tv::mwUp : tv::mwDown);
        return std::string("wheel ") + (up ? "up " : "down ") + Place(at);
    }
    }
}

std::string MonkeyEvents::Paste(tv::THeadlessScreen& screen) {
    std::string text;
    // The length is 0 to 39 characters, and an empty paste is still pushed; each character is a
    // newline with a chance of 1 in 8.
    for (int n = Below(40); n > 0; --n)
        text += Below(8) == 0 ? '\n' : kTyped[static_cast<std::size_t>(Below(static_cast<int>(kTyped.size())))];
    screen.PushPaste(text);
    return "paste of " + std::to_string(text.size()) + " bytes";
}

std::string MonkeyEvents::Resize(tv::THeadlessScreen& screen) {
    int width = 0;
    int height = 0;
    // Case 0 draws 20 to 30 by 5 to 8 and case 1 draws 150 to 200 by 45 to 60; cases 2 and 3, half
    // of all resizes, draw 40 to 120 by 10 to 40.
    switch (Below(4)) {
    case 0: // tiny
        width = 20 + Below(11);
        height = 5 + Below(4);
        break;
    case 1: // large
        width = 150 + Below(51);
        height = 45 + Below(16);
        break;
    default:
        width = 40 + Below(81);
        height = 10 + Below(31);
        break;
    }
    screen.SetSize(width, height);
    return "resize to " + std::to_string(width) + "x" + std::to_string(height);
}

} // namespace kestrel::monkey
