#pragma once
// One settings file, read whole on first use, edited in memory and written
// back in one piece through a temporary file (see WriteFileSafely).
//
// The settings may only ever be replaced by a complete set: when a file was
// there but could not be read completely, the store answers with defaults
// and never writes that file.

#include "config/ini_lines.hpp"
#include "sys/whole_file.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// How the store reads a file; replaceable so that tests can feed it failures.
using IniFileReader = std::function<FileReadResult(const std::string& path)>;

class IniFile {
public:
    explicit IniFile(IniFileReader reader = ReadWholeFile);

    // Every operation first takes the path: the first call loads the file,
    // a path with another base name switches files (writing pending changes
    // of the old one back first), and one with the same base name in another
    // directory keeps the lines and only moves where they will be written.
    // The path is used exactly as given (file names are case-sensitive).

    // Sets value to the default, or to the entry's value when there is one,
    // cut to maxLength characters; returns the value's length.
    std::size_t ReadString(std::string_view path, std::string_view section, std::string_view key, std::string& value,
                           std::size_t maxLength, std::string_view defaultValue);

    // A 16-bit integer, or the default when the entry is missing or no number.
    void ReadInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t& value,
                     std::int16_t defaultValue);

    // Sets the entry. The text "NIL" (any letter case) is reserved: section,
    // key and value all "NIL" write the file back now (0 when that worked);
    // key and value "NIL" delete an existing section; value "NIL" deletes
    // the key. The result is 0 unless a write-back failed.
    int WriteString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);
    int WriteInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t value);

    // Writes the lines back to the held file. Refuses (false) when the file
    // was not read completely, when no path is held, and in any process
    // other than the one that loaded the lines (a forked child that exits
    // must not write its parent's settings). Not loaded: nothing to do, true.
    bool Flush();

    // The end of the program: writes the lines back if they are loaded,
    // then forgets them, so that a second call does nothing.
    void Shutdown();

    bool IsLoaded() const { return lines_.has_value(); }
    bool ReadFailed() const { return readFailed_; }
    bool WriteFailed() const { return writeFailed_; }
    const std::string& Path() const { return path_; }
    // The cached lines; empty when not loaded.
    const IniLines& Lines() const;

private:
    IniLines& Use(std::string_view path);
    void HoldPath(std::string_view path);
    void Load();

    IniFileReader reader_;
    std::string path_;
    std::optional<IniLines> lines_;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    bool changed_ = false;
    int ownerProcess_ = 0;
};

} // namespace kestrel
