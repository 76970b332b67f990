/*
 * Feeds any bytes to the terminal key decoder with an empty second argument and discards the
 * result; only a crash fails.
 */
#include "fuzz_target.hpp"
#include "term/key_decoder.hpp"

namespace {

void FuzzKeyDecoder(std::span<const uint8_t> data) {
    const std::string bytes(data.begin(), data.end());
    (void)term::DecodeInput(bytes, {});
}

fuzz::Registration g_registration{
    "key_decoder",
    FuzzKeyDecoder,
    {"\x1b[1;5A", "\x1b[<0;10;5M\x1b[<0;10;5m", "\x1bx", "\x1b[21;3~", "\xc3\xa9", "\x1bOP"}};

} // namespace
