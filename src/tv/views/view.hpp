#pragma once
// The base of everything on screen: a rectangle that draws itself into the
// cell grid and handles the events routed to it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tv/command_set.hpp"
#include "tv/commands.hpp"
#include "tv/draw_buffer.hpp"
#include "tv/event.hpp"
#include "tv/geometry.hpp"
#include "tv/palette.hpp"
#include "tv/view_flags.hpp"

namespace tv {

class TGroup;

class TView {
public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry (relative to the owner).
    TRect GetBounds() const { return {Origin, Origin + Size}; }
    TRect GetExtent() const { return {0, 0, Size.x, Size.y}; }
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    TPoint MakeGlobal(TPoint p) const;
    TPoint MakeLocal(TPoint p) const;
    bool MouseInView(TPoint mouse) const;
    bool ContainsMouse(const TEvent& event) const;

    // Drawing. Draw writes into the cell grid while the program paints;
    // DrawView asks for the screen to be painted again.
    virtual void Draw();
    void DrawView();
    bool Exposed() const;
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& b);
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& b);
    void WriteChar(int x, int y, char c, uint8_t color, int count);
    void WriteStr(int x, int y, std::string_view str, uint8_t color);
    void WriteCell(int x, int y, TScreenCell cell);

    // Colours: a colour index maps through the palettes of the owner chain.
    virtual TPalette GetPalette() const;
    // Maps one or two colour indices (low and high byte) to attributes.
    uint16_t GetColor(uint16_t color) const;
    uint8_t MapColor(uint8_t index) const;

    // State.
    virtual void SetState(uint16_t aState, bool enable);
    bool GetState(uint16_t aState) const { return (State & aState) == aState; }
    void Show();
    void Hide();
    void Select();
    bool Focus();
    void ShowCursor() { SetState(sfCursorVis, true); }
    void HideCursor() { SetState(sfCursorVis, false); }
    void NormalCursor() { SetState(sfCursorIns, false); }
    void BlockCursor() { SetState(sfCursorIns, true); }
    void SetCursor(int x, int y);
    virtual void Awaken() {}

    // Events.
    virtual void HandleEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    bool EventAvail();
    // Waits for the next mouse event of the mask; false when the button was released.
    bool MouseEvent(TEvent& event, uint16_t mask);
    void KeyEvent(TEvent& event);

    // Modal execution.
    virtual uint16_t Execute();
    virtual void EndModal(uint16_t command);
    virtual bool Valid(uint16_t command);
    TView* TopView();
    virtual uint16_t GetHelpCtx();

    // Data records of dialog controls.
    virtual size_t DataSize() { return 0; }
    virtual void GetData(std::span<std::byte> rec) { (void)rec; }
    virtual void SetData(std::span<const std::byte> rec) { (void)rec; }

    // Z-order within the owner.
    TView* NextView() const; // the view behind this one, or null
    TView* PrevView() const; // the view in front of this one, or null
    void MakeFirst();
    void PutInFrontOf(TView* target);

    // Moving and resizing by mouse or keyboard.
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Closing: removes the view from its owner and disposes of it once the
    // current event is finished (a view may close itself from HandleEvent).
    void Destroy();

    // The program-wide command set.
    static bool CommandEnabled(uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(uint16_t command);
    static void DisableCommand(uint16_t command);
    static void SetCmdState(const TCommandSet& commands, bool enable);
    static TCommandSet GetCommands();
    static void SetCommands(const TCommandSet& commands);
    // The set a program starts with: everything but the window commands,
    // which the selected window enables.
    static TCommandSet DefaultCommands();
    static bool CommandSetChanged;

    TGroup* Owner = nullptr;
    TPoint Origin;
    TPoint Size;
    TPoint Cursor;
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint16_t HelpCtx = hcNoContext;
    uint16_t State = sfVisible;
    uint16_t Options = 0;
    uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // Screen area this view may paint, in screen coordinates; set by the
    // owner around each Draw.
    TRect PaintClip;

    static TPoint ShadowSize;
    static uint8_t ShadowAttr;
    static uint8_t ErrorAttr;
    static bool ShowMarkers;

private:
    friend class TGroup;
    void MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode);
    void Change(uint8_t mode, TPoint delta, TPoint& p, TPoint& s, bool grow);
    void ResetCursor();

    static TCommandSet curCommandSet_;
};

// Sends an event to a view; answers the info pointer of the event when a view
// cleared it (the classic way a broadcast learns who took it), else null.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

} // namespace tv
