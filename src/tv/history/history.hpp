#pragma once
// The history button beside an input line: a click, or Down while the input
// line has the focus, drops down the list's entries; the one chosen replaces
// the input line's text. The input line's text enters the list when it loses
// the focus and when a button of the dialog is pressed (cmRecordHistory).

#include <cstdint>
#include <memory>
#include <string_view>

#include "tv/views/view.hpp"

namespace tv {

class TInputLine;
class THistoryWindow;

class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual std::unique_ptr<THistoryWindow> InitHistoryWindow(const TRect& bounds);
    virtual void RecordHistory(std::string_view text);

    TInputLine* Link;
    uint8_t HistoryId;

private:
    void DropDown();
};

} // namespace tv
