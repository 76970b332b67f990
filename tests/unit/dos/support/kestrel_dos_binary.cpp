/*
 * Finds the built kestrel-dos executable, reports why tests that launch it cannot run here, and
 * assembles test programs with nasm into a directory for it to run.
 */
#include "unit/dos/support/kestrel_dos_binary.hpp"

#include <cstdlib>
#include <fstream>

#include "unit/dos/support/nasm.hpp"

namespace kestrel::dos::test {

std::filesystem::path KestrelDosBinary() {
    const char* directory = std::getenv("KESTREL_PROGRAM_DIR");
    // An unset or empty KESTREL_PROGRAM_DIR variable falls back to the KESTREL_PROGRAM_DIR value
    // compiled into the tests.
    return std::filesystem::path(directory != nullptr && *directory != '\0' ? directory : KESTREL_PROGRAM_DIR) /
           "kestrel-dos";
}

std::optional<std::string> KestrelDosTestsUnavailable() {
    // The binary is checked before nasm, so when both are missing the message names the binary.
    if (!std::filesystem::exists(KestrelDosBinary())) {
        return "kestrel-dos is not built at " + KestrelDosBinary().string();
    }
    if (!NasmAvailable()) {
        return "nasm is not installed: these tests assemble their programs with it";
    }
    return std::nullopt;
}

bool WriteProgram(const std::filesystem::path& directory, std::string_view name, std::string_view source,
                  std::string& error) {
    const auto image = Assemble(source, error);
    if (!image) {
        return false;
    }
    // Binary mode keeps the image bytes unchanged. The return value reflects only the stream
    // state, so failing to open or write the file gives false.
    std::ofstream out(directory / std::string(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(image->size()));
    return static_cast<bool>(out);
}

} // namespace kestrel::dos::test
