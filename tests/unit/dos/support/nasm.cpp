/*
 * Assembles source text into a flat binary by running nasm through the shell inside a throwaway
 * directory. NasmAvailable runs nasm once and caches whether it succeeded; Assemble writes the
 * source to a file, runs nasm with its messages sent to a log, and returns either the output bytes
 * or the log text.
 */
#include "unit/dos/support/nasm.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "unit/dos/support/temp_directory.hpp"

namespace kestrel::dos::test {

namespace fs = std::filesystem;

bool NasmAvailable() {
    // A function-local static, so the shell runs only on the first call and later calls return the
    // cached answer.
    static const bool available = std::system("nasm -v > /dev/null 2>&1") == 0;
    return available;
}

std::optional<std::vector<uint8_t>> Assemble(std::string_view source, std::string& error) {
    TempDirectory directory;
    const fs::path input = directory.Path() / "program.asm";
    const fs::path output = directory.Path() / "program.com";
    const fs::path log = directory.Path() / "nasm.log";
    {
        // The inner scope closes and flushes the file before nasm reads it.
        std::ofstream out(input);
        out << source;
    }
    // Each path is single-quoted so a temporary path with spaces stays one shell word; nasm's
    // stderr goes to the log that becomes `error`.
    const std::string command =
        "nasm -f bin -o '" + output.string() + "' '" + input.string() + "' 2> '" + log.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        error = text.str();
        return std::nullopt;
    }
    // The directory and its files are removed when `directory` leaves scope, after these bytes are
    // read.
    std::ifstream in(output, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace kestrel::dos::test
