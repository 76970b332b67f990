#include "unit/help_facts/opcode_metadata.hpp"

#include <cctype>
#include <vector>

namespace kestrel::help_facts {
namespace {

// Reads a JSON string starting at its opening quote; leaves `at` past the
// closing one. Escapes are kept as written: the keys and values read here
// never use them.
std::string ReadString(std::string_view json, std::size_t& at) {
    std::string text;
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] == '\\' && at + 1 < json.size()) {
            text += json[at++];
        }
        text += json[at];
    }
    ++at;
    return text;
}

bool NextIsColon(std::string_view json, std::size_t at) {
    while (at < json.size() && std::isspace(static_cast<unsigned char>(json[at]))) {
        ++at;
    }
    return at < json.size() && json[at] == ':';
}

// The opcode that an object at this nesting names: "opcodes" > "80" > "reg"
// > "1" is "80.1"; empty outside the opcode table.
std::string OpcodeKey(const std::vector<std::string>& path) {
    if (path.size() < 3 || path[1] != "opcodes") {
        return {};
    }
    if (path.size() == 3) {
        return path[2];
    }
    if (path.size() == 5 && path[3] == "reg") {
        return path[2] + "." + path[4];
    }
    return {};
}

} // namespace

std::map<std::string, OpcodeFacts> ReadOpcodeMetadata(std::string_view json) {
    std::map<std::string, OpcodeFacts> opcodes;
    std::vector<std::string> path; // the key of each open object or array
    std::string key;
    for (std::size_t at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '{' || c == '[') {
            path.push_back(key);
            key.clear();
            ++at;
        } else if (c == '}' || c == ']') {
            if (!path.empty()) {
                path.pop_back();
            }
            ++at;
        } else if (c == '"') {
            std::string text = ReadString(json, at);
            if (NextIsColon(json, at)) {
                key = std::move(text);
                continue;
            }
            const std::string opcode = OpcodeKey(path);
            if (!opcode.empty() && key == "status") {
                opcodes[opcode].status = text;
            } else if (!opcode.empty() && key == "flags") {
                for (const char letter : text) {
                    if (letter != '.') {
                        opcodes[opcode].undefinedFlags.insert(
                            static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
                    }
                }
            }
        } else {
            ++at;
        }
    }
    return opcodes;
}

} // namespace kestrel::help_facts
