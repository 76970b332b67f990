/*
 * The process keeps one IniFile as a function-local static, created on first use. Every free
 * function reaches that store through IniStore, which first makes sure the exit hook is
 * registered. IniShutdown and the test reset go straight to Instance and do not install the hook.
 */
#include "config/ini_store.hpp"

#include <cstdlib>
#include <utility>

namespace kestrel {

namespace {

IniFile& Instance() {
    static IniFile store;
    return store;
}

void RunShutdownHook() { IniShutdown(); }

} // namespace

// The static's initializer runs only on the first call, so atexit is called at most once. The
// stored result only serves to run that initializer once.
void InstallIniShutdownHook() {
    // The store is constructed before the hook is registered, so that it is
    // destroyed only after the hook has run.
    [[maybe_unused]] static const bool installed = [] {
        Instance();
        return std::atexit(RunShutdownHook) == 0;
    }();
}

IniFile& IniStore() {
    InstallIniShutdownHook();
    return Instance();
}

std::size_t IniReadString(std::string_view path, std::string_view section, std::string_view key, std::string& value,
                          std::size_t maxLength, std::string_view defaultValue) {
    return IniStore().ReadString(path, section, key, value, maxLength, defaultValue);
}

void IniReadInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t& value,
                    std::int16_t defaultValue) {
    IniStore().ReadInteger(path, section, key, value, defaultValue);
}

int IniWriteString(std::string_view path, std::string_view section, std::string_view key, std::string_view value) {
    return IniStore().WriteString(path, section, key, value);
}

int IniWriteInteger(std::string_view path, std::string_view section, std::string_view key, std::int16_t value) {
    return IniStore().WriteInteger(path, section, key, value);
}

bool FlushIniFile() { return IniStore().Flush(); }

void IniShutdown() { Instance().Shutdown(); }

// Move-assigning replaces the loaded state without calling Shutdown on it, so nothing is written.
void ResetIniStoreForTests(IniFileReader reader) { Instance() = IniFile{std::move(reader)}; }

} // namespace kestrel
