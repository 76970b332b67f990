/*
 * Reads the probe's answers off its screen, where row 1 reads "LAST <count> <description>". Send
 * notes the count before sending and waits until it has grown by the expected number, then returns
 * the newest description.
 */
#include "support/probe_driver.hpp"

#include <cstdlib>

namespace e2e {
namespace {

constexpr int kLastEventRow = 1;
constexpr std::string_view kLastPrefix = "LAST ";

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

std::unique_ptr<ProbeDriver> ProbeDriver::Start(const std::string& probePath, PtyOptions options, std::string* error) {
    options.argv = {probePath};
    auto terminal = PtyTerminal::Start(options, error);
    if (!terminal) return nullptr;
    if (!terminal->WaitForText("TERM PROBE")) {
        if (error) *error = "the probe did not start; it wrote: " + terminal->Output();
        return nullptr;
    }
    return std::unique_ptr<ProbeDriver>(new ProbeDriver(std::move(terminal)));
}

int ProbeDriver::EventCount() const {
    const std::string row = terminal_->RowText(kLastEventRow);
    // A prefix test: -1 when the row does not start with "LAST ", as before the first draw.
    if (row.rfind(kLastPrefix, 0) != 0) return -1;
    // atoi stops at the space after the count, so "LAST 12 K 4300 0000" gives 12.
    return std::atoi(row.c_str() + kLastPrefix.size());
}

std::string ProbeDriver::LastEvent() const {
    const std::string row = TrimRight(terminal_->RowText(kLastEventRow));
    // The space searched for follows the count, so "LAST 12 K 4300 0000" yields "K 4300 0000"; the
    // trim drops the row's blank padding.
    const auto space = row.find(' ', kLastPrefix.size());
    return space == std::string::npos ? "" : row.substr(space + 1);
}

bool ProbeDriver::WaitForEventCount(int total) {
    return terminal_->WaitFor([&] { return EventCount() >= total; });
}

std::optional<std::string> ProbeDriver::Send(std::string_view bytes, int count) {
    // The target is fixed before sending, so inputs that arrive at once are not missed.
    const int target = EventCount() + count;
    terminal_->Send(bytes);
    if (!WaitForEventCount(target)) return std::nullopt;
    return LastEvent();
}

} // namespace e2e
