#pragma once
// The window that shows how far a print job has gone: a bar of up to 20
// blocks under a 0-to-100 scale, "Please wait...." while bytes go out, and
// "Printing completed" with a wait for any key or mouse action at the end.
// It is on the desktop only while the job runs (see PrintProgressOnDesktop).

#include <cstdint>
#include <string>

#include "dialogs/help_dialog.hpp"

namespace kestrel {

// The window's size and the places of what it draws.
inline constexpr tv::TRect kPrintProgressBounds{20, 3, 62, 10};
inline constexpr tv::TRect kPrintScaleBounds{11, 2, 31, 3};
inline constexpr int kPrintBarColumn = 11;
inline constexpr int kPrintBarRow = 3;
inline constexpr int kPrintStatusColumn = 1;
inline constexpr int kPrintStatusRow = 5;
inline constexpr int kPrintStatusWidth = 40;

// The texts and colours of the two rows that change.
inline constexpr const char* kPrintScale = "0   % Complete   100";
inline constexpr const char* kPrintCompleted = "  Printing completed  : ~Press Any Key~     ";
inline constexpr const char* kPrintPleaseWait = "            Please wait....                 ";
inline constexpr uint16_t kPrintCompletedColors = 0x9F1F; // blinking between the tildes
inline constexpr uint8_t kPrintPleaseWaitColor = 0x1F;
inline constexpr uint8_t kPrintBarColor = 0x71;
inline constexpr char kPrintBarBlock = '\xFE';

// How many blocks the bar holds at a percentage: one up to 5 %, one more for
// every further 5 % (20 at 96 % to 100 %), none outside 0 to 100.
int PrintBarLength(int32_t percent);

class TPrintProgressWindow : public THelpDialog {
public:
    TPrintProgressWindow(std::string title, int32_t total);

    // The count of bytes handled so far (counting from 1; Total means all).
    void UpdateProgress(int32_t n);
    // Once finished: takes the next event of any kind from the application
    // and drops it.
    void WaitForAnyEvent();
    // The dialog, then the status row and the bar over it.
    void Draw() override;

    int32_t Position = 0;
    int32_t Total = 0;
    int32_t Percent = 0;
    uint16_t Finished = 0;
    std::string Bar;

private:
    // Brings what changed to the screen now: while a job runs nobody else
    // paints.
    void ShowNow();
};

} // namespace kestrel
