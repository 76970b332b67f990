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

std::unique_ptr<ProbeDriver> ProbeDriver::start(const std::string& probePath, PtyOptions options, std::string* error) {
    options.argv = {probePath};
    auto terminal = PtyTerminal::start(options, error);
    if (!terminal) return nullptr;
    if (!terminal->waitForText("TERM PROBE")) {
        if (error) *error = "the probe did not start; it wrote: " + terminal->output();
        return nullptr;
    }
    return std::unique_ptr<ProbeDriver>(new ProbeDriver(std::move(terminal)));
}

int ProbeDriver::eventCount() const {
    const std::string row = terminal_->rowText(kLastEventRow);
    if (row.rfind(kLastPrefix, 0) != 0) return -1;
    return std::atoi(row.c_str() + kLastPrefix.size());
}

std::string ProbeDriver::lastEvent() const {
    const std::string row = TrimRight(terminal_->rowText(kLastEventRow));
    const auto space = row.find(' ', kLastPrefix.size());
    return space == std::string::npos ? "" : row.substr(space + 1);
}

bool ProbeDriver::waitForEventCount(int total) {
    return terminal_->waitFor([&] { return eventCount() >= total; });
}

std::optional<std::string> ProbeDriver::send(std::string_view bytes, int count) {
    const int target = eventCount() + count;
    terminal_->send(bytes);
    if (!waitForEventCount(target)) return std::nullopt;
    return lastEvent();
}

} // namespace e2e
