/*
 * Splits a path at its last slash, and its name at the last dot; results are views into the
 * argument, valid only while it lives.
 */
#include "sys/paths.hpp"

namespace kestrel {

namespace {

std::size_t NameStart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string_view DirectoryPart(std::string_view path) { return path.substr(0, NameStart(path)); }

std::string_view NamePart(std::string_view path) { return path.substr(NameStart(path)); }

std::string_view ExtensionPart(std::string_view path) {
    const auto name = NamePart(path);
    const auto dot = name.rfind('.');
    // A leading dot counts too: ".profile" has the extension ".profile" and an empty base name.
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string_view BaseNamePart(std::string_view path) {
    const auto name = NamePart(path);
    return name.substr(0, name.size() - ExtensionPart(path).size());
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
    // For example, "a/b.txt" with ".md" gives "a/b.md".
    std::string result{path.substr(0, path.size() - ExtensionPart(path).size())};
    result += extension;
    return result;
}

} // namespace kestrel
