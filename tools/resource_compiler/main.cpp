// kestrel-rc: compiles string-list sources into a resource file.
//
//     kestrel-rc -o KESTREL.RES HINTS=data/hints.txt [NAME=SOURCE ...]
//
// Each NAME=SOURCE argument compiles SOURCE (format in
// tv/resources/string_list_compiler.hpp) into the string list NAME. Errors are
// reported as "SOURCE:LINE: error: ..." and the exit code is 1; the output
// file is written only when every source is clean, and is read back to make
// sure the program will find what was written.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tv/resources/resource_file.hpp"
#include "tv/resources/resource_writer.hpp"
#include "tv/resources/string_list_compiler.hpp"

namespace {

constexpr std::string_view kProgram = "kestrel-rc";

struct ListSource {
    std::string name;
    std::string path;
    tv::TStringList list;
};

struct Arguments {
    std::string output;
    std::vector<ListSource> sources;
};

void Usage() { std::cerr << "usage: " << kProgram << " -o OUTPUT.RES NAME=SOURCE.txt [NAME=SOURCE.txt ...]\n"; }

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            args.output = argv[++i];
            continue;
        }
        const auto equals = arg.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == arg.size()) return std::nullopt;
        args.sources.push_back({std::string(arg.substr(0, equals)), std::string(arg.substr(equals + 1)), {}});
    }
    if (args.output.empty() || args.sources.empty()) return std::nullopt;
    return args;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << kProgram << ": cannot open " << path << ": " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        std::cerr << kProgram << ": cannot read " << path << '\n';
        return std::nullopt;
    }
    return std::move(text).str();
}

// Compiles the source into source.list; false after reporting its errors.
bool Compile(ListSource& source) {
    const auto text = ReadText(source.path);
    if (!text) return false;
    auto result = tv::CompileStringList(*text);
    for (const auto& error : result.errors)
        std::cerr << source.path << ':' << error.line << ": error: " << error.message << '\n';
    source.list = std::move(result.list);
    return result.Ok();
}

bool Write(const Arguments& args) {
    tv::TResourceWriter writer;
    for (const auto& source : args.sources) {
        if (!writer.Put(source.name, source.list)) {
            std::cerr << kProgram << ": cannot store " << source.name
                      << ": names are unique, printable ASCII, at most 32 characters\n";
            return false;
        }
    }
    if (!writer.WriteTo(args.output)) {
        std::cerr << kProgram << ": cannot write " << args.output << '\n';
        return false;
    }
    return true;
}

bool Verify(const Arguments& args) {
    tv::TResourceFile file(args.output);
    for (const auto& source : args.sources) {
        const auto list = file.GetStringList(source.name);
        if (!list || *list != source.list) {
            std::cerr << kProgram << ": " << args.output << " does not read back " << source.name << " (status "
                      << file.Status() << ")\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    auto args = ParseArguments(argc, argv);
    if (!args) {
        Usage();
        return 2;
    }
    bool clean = true;
    for (auto& source : args->sources) clean = Compile(source) && clean;
    if (!clean) return 1;
    return Write(*args) && Verify(*args) ? 0 : 1;
}
