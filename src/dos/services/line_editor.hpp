#pragma once
// DOS's buffered keyboard input (function 0Ah, and reads of the console
// device): the typed line with its echo, Backspace, Escape to start over
// and Enter to finish. Fed one character at a time, so that the call can
// wait for keys between them.

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::dos {

class LineEditor {
public:
    // A new line of at most `capacity` characters, echoed from `column`.
    void Start(uint8_t capacity, uint8_t column);
    bool Active() const { return active_; }
    void Finish() { active_ = false; }

    enum class Step : uint8_t { Continue, Done };
    // Takes one typed character; `echo` receives what to show.
    Step Feed(uint8_t character, std::string& echo);

    const std::string& Text() const { return text_; }

private:
    void EchoCharacter(uint8_t character, std::string& echo);

    std::string text_;
    std::vector<uint8_t> widths_; // columns each character's echo took
    uint8_t capacity_ = 0;
    uint8_t startColumn_ = 0;
    uint8_t column_ = 0;
    bool active_ = false;
};

} // namespace kestrel::dos
