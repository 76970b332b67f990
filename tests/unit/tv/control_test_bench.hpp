#pragma once
// A program on the headless screen for tests of dialogs and controls. Input
// queued before a modal run is consumed by it; steps run whenever the queue
// is empty, so a test can look at the screen in the middle of a modal run
// and queue more. When the script is done while a view is still modal, that
// view is cancelled and the test fails.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tv/app/application.hpp"
#include "tv/app/desktop.hpp"
#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"
#include "tv/views/group.hpp"

namespace tv::test {

class BenchInput : public TInputDevice {
public:
    explicit BenchInput(THeadlessScreen& screen) : screen_(screen) {}

    std::optional<TRawInput> Poll(int timeoutMs) override {
        if (auto in = screen_.Poll(0)) return in;
        if (timeoutMs == 0) return std::nullopt;
        if (!steps_.empty()) {
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            return screen_.Poll(0);
        }
        if (TView* top = TGroup::TheTopView; top != nullptr) {
            ADD_FAILURE() << "a modal view was still waiting for input";
            top->EndModal(cmCancel);
        }
        return std::nullopt;
    }
    uint16_t ShiftState() const override { return screen_.ShiftState(); }

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    THeadlessScreen& screen_;
    std::deque<std::function<void()>> steps_;
};

class ControlBench {
public:
    explicit ControlBench(int width = 80, int height = 25) : screen(width, height), input(screen), app(screen, input) {
        app.InitProgram();
    }

    void Keys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) screen.PushKey(k);
    }
    void Key(uint16_t key, uint16_t shift = 0) { screen.PushKey(key, shift); }
    void Text(std::string_view text) { screen.PushText(text); }
    void Click(int x, int y, bool doubleClick = false) {
        screen.PushMouse({x, y}, mbLeftButton);
        screen.PushMouse({x, y}, 0);
        if (doubleClick) {
            screen.PushMouse({x, y}, mbLeftButton);
            screen.PushMouse({x, y}, 0);
        }
    }
    void Then(std::function<void()> step) { input.Then(std::move(step)); }

    // Handles everything queued, outside any modal run.
    void Pump() {
        for (;;) {
            TEvent e;
            app.GetEvent(e);
            if (e.what == evNothing) return;
            app.HandleEvent(e);
        }
    }

    // Runs a view modally on the desktop with what was queued.
    uint16_t Run(TView& view) { return TProgram::DeskTop->ExecView(&view); }

    std::string Row(int y) {
        app.Paint();
        return screen.RowText(y);
    }
    bool ScreenContains(std::string_view text) {
        app.Paint();
        return screen.ScreenText().find(text) != std::string::npos;
    }
    uint8_t Attr(int x, int y) {
        app.Paint();
        return screen.Cell(x, y).attr;
    }

    THeadlessScreen screen;
    BenchInput input;
    TApplication app;
};

// A record's bytes, for data records of plain values.
template <class T> std::span<std::byte> Bytes(T& value) { return std::as_writable_bytes(std::span(&value, 1)); }

} // namespace tv::test
