/*
 * Splits DOS path names into components below the root of drive C: and supplies the character,
 * case, device and length rules that the path and file-system code share. NormalizeDosPath strips
 * an optional C: drive, starts from the root or from the given current directory, and resolves "."
 * and "..". It checks every character and cuts each name to 8.3 with CutToEightThree, and
 * FitsDosDirectory checks the length of the directories.
 */
#include "dos/files/dos_path.hpp"

#include <algorithm>
#include <array>

namespace kestrel::dos {

bool IsDosNameCharacter(unsigned char ch) {
    // Control characters and DEL are never allowed.
    if (ch < 0x20 || ch == 0x7F) {
        return false;
    }
    constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";
    return kForbidden.find(static_cast<char>(ch)) == std::string_view::npos;
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Only a to z are folded; bytes above 0x7F stay as they are.
char DosUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::string DosUpper(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) {
        ch = DosUpper(ch);
    }
    return upper;
}

bool IsDeviceName(std::string_view name, std::string_view device) {
    const std::size_t dot = name.find('.');
    // Only the part before the first dot is compared, so "nul.dat" names NUL.
    return DosUpper(name.substr(0, dot)) == device;
}

bool IsAnyDeviceName(std::string_view name) {
    constexpr std::array<std::string_view, 13> kDevices = {"CON",  "NUL",  "PRN",  "AUX",  "CLOCK$", "COM1", "COM2",
                                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3",   "LPT4"};
    return std::any_of(kDevices.begin(), kDevices.end(),
                       [&](std::string_view device) { return IsDeviceName(name, device); });
}

bool FitsDosDirectory(const DosPathComponents& components, std::size_t count) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        // A separator counts between components: {"GAMES", "DOOM"} is 5 + 1 + 4 = 10 characters.
        length += components[i].size() + (i > 0 ? 1 : 0);
    }
    return length <= kMaxDosDirectory;
}

DosResult<std::string> CutToEightThree(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || extension.find('.') != std::string_view::npos) {
        return DosError::PathNotFound;
    }
    std::string cut(base.substr(0, 8));
    if (!extension.empty()) {
        cut += '.';
        cut += extension.substr(0, 3);
    }
    return cut;
}

DosResult<DosPathComponents> NormalizeDosPath(std::string_view path, const DosPathComponents& currentDirectory) {
    if (path.size() > kMaxDosPath) {
        return DosError::PathNotFound;
    }
    if (path.size() >= 2 && path[1] == ':') {
        // Clearing bit 5 upper-cases the letter, so "c:" is accepted like "C:".
        const char drive = static_cast<char>(path[0] & ~0x20);
        if (drive != 'C') {
            return DosError::InvalidDrive;
        }
        path.remove_prefix(2);
    }
    DosPathComponents components;
    const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    if (!absolute) {
        components = currentDirectory;
    }
    std::size_t start = absolute ? 1 : 0;
    // The loop runs once past a trailing separator and sees an empty last part. An empty relative
    // path gives one empty part and so yields the current directory.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        const bool last = end == path.size();
        if (part.empty()) {
            // A trailing backslash names the directory itself; doubled ones are errors.
            if (!last) {
                return DosError::PathNotFound;
            }
        } else if (part == ".") {
        } else if (part == "..") {
            // ".." at the root is an error rather than staying at the root.
            if (components.empty()) {
                return DosError::PathNotFound;
            }
            components.pop_back();
        } else {
            for (char ch : part) {
                const auto c = static_cast<unsigned char>(ch);
                // Wildcards are allowed only in the last component.
                if (!IsDosNameCharacter(c) && !(last && (ch == '*' || ch == '?'))) {
                    return DosError::PathNotFound;
                }
            }
            // Trailing dots and blanks are not part of a DOS name.
            std::string name(part);
            // "FILE. " becomes "FILE".
            while (!name.empty() && (name.back() == ' ' || name.back() == '.') && name != "." && name != "..") {
                name.pop_back();
            }
            auto cut = CutToEightThree(name);
            if (!cut.Ok()) {
                return cut.Error();
            }
            components.push_back(std::move(cut.Value()));
        }
        start = end + 1;
    }
    // The last component may be a file, so only the directories above it are measured.
    if (!FitsDosDirectory(components, components.empty() ? 0 : components.size() - 1)) {
        return DosError::PathNotFound;
    }
    return components;
}

} // namespace kestrel::dos
