#pragma once
// The program's settings store: one IniFile for the whole process, reached
// through free functions, and written back once when the program ends.

#include "config/ini_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// The process-wide store. Its first use installs the shutdown hook.
IniFile& IniStore();

std::size_t IniReadString(std::string_view path, std::string_view section, std::string_view key, std::string& value,
                          std::size_t maxLength, std::string_view defaultValue);
void IniReadInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t& value,
                    std::int16_t defaultValue);
int IniWriteString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);
int IniWriteInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t value);
bool FlushIniFile();

// Registers IniShutdown to run at program end (std::atexit); later calls do
// nothing. Start-up calls it at the store's place in the module order.
void InstallIniShutdownHook();

// Writes the settings back if they are loaded and forgets them. The
// application calls it at shutdown; the exit hook calls it again, which then
// finds nothing to do.
void IniShutdown();

// Replaces the store by a fresh, unloaded one without writing anything.
void ResetIniStoreForTests(IniFileReader reader = ReadWholeFile);

} // namespace kestrel
