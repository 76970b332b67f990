#pragma once
// The status line: key labels chosen by the current help context, hidden
// keys, and a hint for the context. It sees every key before other views.

#include <memory>
#include <string>

#include "tv/views/view.hpp"

namespace tv {

struct TStatusItem {
    std::string Text; // empty for a hidden key
    uint16_t KeyCode = 0;
    uint16_t Command = 0;
    std::unique_ptr<TStatusItem> Next;
};

struct TStatusDef {
    uint16_t Min = 0;
    uint16_t Max = 0;
    std::unique_ptr<TStatusItem> Items;
    std::unique_ptr<TStatusDef> Next;
};

std::unique_ptr<TStatusDef> NewStatusDef(uint16_t min, uint16_t max, std::unique_ptr<TStatusItem> items,
                                         std::unique_ptr<TStatusDef> next);
std::unique_ptr<TStatusItem> NewStatusKey(std::string text, uint16_t keyCode, uint16_t command,
                                          std::unique_ptr<TStatusItem> next);
// The standard hidden keys: Alt+X, F10, Alt+F3, F5, Ctrl+F5, F6, Shift+F6.
std::unique_ptr<TStatusItem> StdStatusKeys(std::unique_ptr<TStatusItem> next);

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::unique_ptr<TStatusDef> defs);
    ~TStatusLine() override;

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The hint for a help context; none here.
    virtual std::string Hint(uint16_t helpCtx);
    // Follows the help context of the top view; called on every idle cycle.
    void Update();

    TStatusItem* Items = nullptr; // the items of the current definition
    TStatusDef* Defs() const { return defs_.get(); }

private:
    void DrawSelect(TStatusItem* selected);
    void FindItems();
    TStatusItem* ItemMouseIsIn(TPoint mouse);

    std::unique_ptr<TStatusDef> defs_;
    TStatusItem* selected_ = nullptr; // the item under a pressed mouse button
};

} // namespace tv
