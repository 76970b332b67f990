/*
 * Caches one INI file's parsed lines. Use loads them lazily or switches files. Edits set changed_,
 * and Flush writes the lines back through WriteFileSafely, clearing changed_ only on success. Load
 * records the failure flags and the owning process, and Flush checks them before it writes
 * anything.
 */
#include "config/ini_file.hpp"

#include "sys/paths.hpp"
#include "sys/safe_file_write.hpp"
#include "util/letter_case.hpp"
#include "util/number_text.hpp"

#include <unistd.h>
#include <utility>

namespace kestrel {

namespace {

// Letter case is ignored, so "nil" and "Nil" are reserved as well.
bool IsNil(std::string_view text) { return UpperCase(text) == "NIL"; }

} // namespace

IniFile::IniFile(IniFileReader reader) : reader_(std::move(reader)) {}

const IniLines& IniFile::Lines() const {
    // A static empty object, so that callers get a reference even when nothing is loaded.
    static const IniLines none;
    return lines_ ? *lines_ : none;
}

void IniFile::HoldPath(std::string_view path) { path_ = path; }

void IniFile::Load() {
    // lines_ is engaged before the read, so a missing or failed file still leaves empty lines
    // loaded, and every flag starts again for this file.
    lines_.emplace();
    readFailed_ = false;
    writeFailed_ = false;
    changed_ = false;
    ownerProcess_ = static_cast<int>(::getpid());
    auto result = reader_(path_);
    switch (result.status) {
    case FileReadStatus::Read: lines_ = IniLines::Parse(result.bytes); break;
    // A missing file leaves the lines empty with readFailed_ false, so a later Flush can create
    // the file.
    case FileReadStatus::Missing: break;
    case FileReadStatus::Failed:
        // Whatever part was read stays unused: defaults are predictable,
        // half a set of settings is not.
        readFailed_ = true;
        break;
    }
}

IniLines& IniFile::Use(std::string_view path) {
    if (!lines_) {
        HoldPath(path);
        Load();
    } else if (BaseNamePart(path) != BaseNamePart(path_)) {
        if (changed_) Flush();
        HoldPath(path);
        Load();
    } else {
        HoldPath(path);
    }
    return *lines_;
}

std::size_t IniFile::ReadString(std::string_view path, std::string_view section, std::string_view key,
                                std::string& value, std::size_t maxLength, std::string_view defaultValue) {
    const auto found = Use(path).Find(section, key);
    // A missing entry takes the default, and the cut applies to both. With maxLength 3, "ABCDE"
    // becomes "ABC" and 3 is returned.
    value = found ? *found : std::string{defaultValue};
    if (value.size() > maxLength) value.resize(maxLength);
    return value.size();
}

void IniFile::ReadInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t& value,
                          std::int16_t defaultValue) {
    std::string text;
    // The default goes in as text, so a missing entry parses back to the default. Text that is no
    // number falls back to defaultValue below.
    ReadString(path, section, key, text, kMaxIniLineLength, IntToStr(defaultValue));
    const auto number = StrToLong(text);
    // Reduced to 16 bits, so "65535" reads as -1 for the callers' unsigned range checks.
    value = number ? static_cast<std::int16_t>(static_cast<std::uint16_t>(*number)) : defaultValue;
}

int IniFile::WriteString(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view value) {
    IniLines& lines = Use(path);
    const bool keyIsNil = IsNil(key);
    const bool valueIsNil = IsNil(value);
    // All three NIL only flushes, and returns 1 when the write-back fails.
    if (IsNil(section) && keyIsNil && valueIsNil) return Flush() ? 0 : 1;
    // changed_ rises only when something was actually deleted, and an earlier change is never
    // lost. Key and value NIL for a missing section fall through to DeleteKey.
    if (keyIsNil && valueIsNil && lines.HasSection(section))
        changed_ = lines.DeleteSection(section) || changed_;
    else if (valueIsNil)
        changed_ = lines.DeleteKey(section, key) || changed_;
    else {
        // Set marks the lines as changed even when the value stays the same.
        lines.Set(section, key, value);
        changed_ = true;
    }
    return 0;
}

int IniFile::WriteInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t value) {
    return WriteString(path, section, key, IntToStr(value));
}

bool IniFile::Flush() {
    if (!lines_) return true;
    // A failed read, an empty path or a different process id (for example a forked child) refuses
    // to write.
    if (readFailed_ || path_.empty() || ownerProcess_ != static_cast<int>(::getpid())) return false;
    // The user may keep the settings elsewhere and link them here: the
    // file the link leads to is the one to rewrite, and the link stays.
    writeFailed_ =
        WriteFileSafely(path_, lines_->Format(), {LinkHandling::WriteThrough, {}}) != SafeWriteResult::Written;
    // On failure changed_ stays set, so the next Flush tries again.
    if (!writeFailed_) changed_ = false;
    return !writeFailed_;
}

void IniFile::Shutdown() {
    Flush();
    // The lines are dropped whatever Flush returned, so the next Use reloads the file from disk.
    lines_.reset();
    changed_ = false;
}

} // namespace kestrel
