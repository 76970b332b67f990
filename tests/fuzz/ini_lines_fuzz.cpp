/*
 * Parses any text as INI lines and formats it, then sets a key, deletes that key and deletes a
 * section before formatting again, so the edits run on whatever structure the parse made.
 */
#include "config/ini_lines.hpp"
#include "fuzz_target.hpp"

namespace {

void FuzzIniLines(std::span<const uint8_t> data) {
    const std::string text(data.begin(), data.end());
    kestrel::IniLines lines = kestrel::IniLines::Parse(text);
    (void)lines.Format();
    lines.Set("SECTION", "KEY", "value");
    lines.DeleteKey("SECTION", "KEY");
    lines.DeleteSection("ENVIRONMENT");
    (void)lines.Format();
}

fuzz::Registration g_registration{
    "ini_lines", FuzzIniLines, {"[ENVIRONMENT]\r\nSCREEN_MODE=1\r\n; c\r\n[ASSEMBLER]\nRUN_PARAMS=x\x1a"}};

} // namespace
