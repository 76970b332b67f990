/*
 * Implements the dialog window. It is a movable, closable window without a number whose colours
 * come from one of three palette blocks chosen by Palette. HandleEvent posts a cmCancel command
 * for Esc and a cmDefault broadcast for Enter. It ends a modal run on cmOK, cmCancel, cmYes or
 * cmNo.
 */
#include "tv/dialogs/dialog.hpp"

#include <limits>

#include "tv/keys.hpp"

namespace tv {
namespace {

// Each dialog palette maps its 32 colours onto its own block of the
// application palette.
constexpr char kGrayDialog[] = "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
                               "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
constexpr char kBlueDialog[] = "\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F"
                               "\x50\x51\x52\x53\x54\x55\x56\x57\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F";
constexpr char kCyanDialog[] = "\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x6F"
                               "\x70\x71\x72\x73\x74\x75\x76\x77\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F";

} // namespace

// wnNoNumber gives the window no number.
TDialog::TDialog(const TRect& bounds, std::string title) : TWindow(bounds, std::move(title), wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    // Grey is the starting palette; setting Palette later switches it.
    Palette = dpGrayDialog;
}

TPalette TDialog::GetPalette() const {
    switch (Palette) {
    case dpBlueDialog: return TPalette(std::string_view(kBlueDialog, 32));
    case dpCyanDialog: return TPalette(std::string_view(kCyanDialog, 32));
    // Any value other than blue or cyan gives the grey palette.
    default: return TPalette(std::string_view(kGrayDialog, 32));
    }
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (event.keyDown.keyCode == kbEsc) {
            // Posted to the queue instead of acted on here, so it comes back as an ordinary
            // command, just as a button would send it.
            PutEvent(TEvent::Command(cmCancel));
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            PutEvent(TEvent::Broadcast(cmDefault));
            ClearEvent(event);
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            // Outside a modal run these commands are left for other handlers.
            if (State & sfModal) {
                EndModal(event.message.command);
                ClearEvent(event);
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
}

// Cancel always passes, so a dialog can close even when a control rejects its contents.
bool TDialog::Valid(uint16_t command) { return command == cmCancel || TGroup::Valid(command); }

void TDialog::SizeLimits(TPoint& min, TPoint& max) {
    TWindow::SizeLimits(min, max);
    // Only the maximum is lifted; the window's minimum still holds.
    max = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
}

} // namespace tv
