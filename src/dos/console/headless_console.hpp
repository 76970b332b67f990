#pragma once
// The machine's console for a front end that keeps the terminal for itself
// (an IDE debugging the program over --gdb-fd): nothing is shown and nothing
// is read from the process's standard streams. Handles 0, 1 and 2 are the
// console device, so everything the program writes goes into the text page
// in video memory, where the front end reads it; keys come from a
// descriptor of their own, and the screen goes out as frames on another
// whenever it changes.

#include "dos/console/host_console.hpp"
#include "dos/console/key_stream.hpp"
#include "dos/console/screen_frame_sender.hpp"

namespace kestrel::dos {

class HeadlessConsole final : public HostConsole {
public:
    // Keys from `keysFd` (see KeyStream), screen frames to `screenFd`
    // (see ScreenFrameSender); none when negative.
    explicit HeadlessConsole(int keysFd = -1, int screenFd = -1) : keys_(keysFd), screen_(screenFd) {}

    // Every standard stream is the console device.
    bool IsTerminal(StandardStream) const override { return true; }
    InputRead ReadInput(std::span<uint8_t>) override { return {0, true}; }
    void WriteStream(StandardStream, std::span<const uint8_t>) override {}
    void TakeKeys(std::vector<KeyStroke>& keys) override { keys_.Take(keys); }
    void WaitForInput(std::chrono::milliseconds timeout) override { keys_.Wait(timeout); }
    // The page in video memory is the display from the first byte.
    bool ShowsWholePage() const override { return true; }
    void ShowText(std::span<const uint8_t>) override {}
    void ShowScreen(const ScreenImage& image) override;
    void ShowPicture(const PictureImage& picture) override;
    void Flush() override { screen_.Pump(); }
    void FlushAll() override;

private:
    KeyStream keys_;
    ScreenFrameSender screen_;
};

} // namespace kestrel::dos
