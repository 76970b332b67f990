#pragma once
// A console for machine tests: scripted standard input and keys, recorded
// output, and the last full-screen picture.

#include <deque>
#include <string>

#include "dos/console/host_console.hpp"

namespace kestrel::dos::test {

class FakeConsole final : public HostConsole {
public:
    // Whether standard input and output count as the terminal.
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;

    std::string input;                // standard input when redirected
    bool inputEnds = true;            // whether it ends after `input`
    std::deque<KeyStroke> keys;       // typed at the terminal, one per poll
    std::deque<PointerEvent> pointer; // mouse reports, one per poll while reports are on
    bool pointerReports = false;      // whether the terminal sends mouse reports
    int pointerReportsTurnedOn = 0;
    std::string standardOutput; // redirected output bytes
    std::string standardError;
    std::string shownText; // text shown while not full-screen
    ScreenImage screen;    // the last full-screen picture
    int screensShown = 0;
    PictureImage picture; // the last picture of mode 13h
    int picturesShown = 0;
    // Hands out keys only once a picture was shown, as a user presses a key
    // after seeing what the program drew.
    bool keysAfterPicture = false;
    // Hands out keys only after this many waits for input, as a user types
    // while the program sits waiting.
    int keysAfterWaits = 0;
    int waitsForInput = 0;

    bool IsTerminal(StandardStream stream) const override {
        return stream == StandardStream::Input ? inputIsTerminal : outputIsTerminal;
    }
    InputRead ReadInput(std::span<uint8_t> buffer) override {
        InputRead read;
        read.count = std::min(buffer.size(), input.size());
        std::copy_n(input.begin(), read.count, buffer.begin());
        input.erase(0, read.count);
        read.endOfInput = read.count == 0 && input.empty() && inputEnds;
        return read;
    }
    void WriteStream(StandardStream stream, std::span<const uint8_t> bytes) override {
        (stream == StandardStream::Error ? standardError : standardOutput).append(bytes.begin(), bytes.end());
    }
    void TakeKeys(std::vector<KeyStroke>& taken) override {
        if (!keys.empty() && (!keysAfterPicture || picturesShown > 0) && waitsForInput >= keysAfterWaits) {
            taken.push_back(keys.front());
            keys.pop_front();
        }
    }
    void TakePointer(std::vector<PointerEvent>& taken) override {
        if (pointerReports && !pointer.empty()) {
            taken.push_back(pointer.front());
            pointer.pop_front();
        }
    }
    void ReportPointer(bool on) override {
        pointerReportsTurnedOn += on && !pointerReports ? 1 : 0;
        pointerReports = on && inputIsTerminal && outputIsTerminal;
    }
    void WaitForInput(std::chrono::milliseconds) override { ++waitsForInput; }
    void ShowText(std::span<const uint8_t> text) override { shownText.append(text.begin(), text.end()); }
    void ShowScreen(const ScreenImage& image) override {
        screen = image;
        ++screensShown;
    }

    void ShowPicture(const PictureImage& image) override {
        picture = image;
        ++picturesShown;
    }
    uint8_t PixelAt(int x, int y) const {
        return picture.pixels[static_cast<std::size_t>(y * PictureImage::kWidth + x)];
    }

    // The characters of one row of the last picture.
    std::string ScreenRow(int row) const {
        std::string text;
        for (int column = 0; column < TextScreen::kColumns; ++column) {
            text.push_back(
                static_cast<char>(screen.cells[static_cast<std::size_t>(row * TextScreen::kColumns + column) * 2]));
        }
        return text;
    }
    uint8_t ScreenAttribute(int row, int column) const {
        return screen.cells[static_cast<std::size_t>(row * TextScreen::kColumns + column) * 2 + 1];
    }
};

} // namespace kestrel::dos::test
