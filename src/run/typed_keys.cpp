#include "run/typed_keys.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace kestrel {

namespace {

// As the key decoder gives them: Ctrl+C, and Ctrl+\ standing in for
// Ctrl+Break, which terminals do not send.
constexpr std::array<std::uint16_t, 2> kStopKeyCodes{0x2E03, 0x2B1C};

} // namespace

bool IsStopKey(const tv::TRawInput& input) {
    return input.kind == tv::TRawInput::Kind::Key &&
           std::ranges::find(kStopKeyCodes, input.key.keyCode) != kStopKeyCodes.end();
}

TypedKeys TakeTypedKeys(tv::TEventQueue& events) {
    TypedKeys answer = TypedKeys::Kept;
    while (auto input = events.Input().Poll(0)) {
        if (input->kind == tv::TRawInput::Kind::Stop) answer = TypedKeys::Ending;
        if (IsStopKey(*input)) {
            if (answer == TypedKeys::Kept) answer = TypedKeys::Stop;
            continue;
        }
        events.Keep(std::move(*input));
    }
    return answer;
}

} // namespace kestrel
