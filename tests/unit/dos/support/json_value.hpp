#pragma once
// A small JSON reader, enough for the test suites' metadata files.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrel::dos::test {

class JsonValue {
public:
    using Object = std::map<std::string, JsonValue, std::less<>>;
    using Array = std::vector<JsonValue>;

    JsonValue() = default;
    explicit JsonValue(double number) : value_(number) {}
    explicit JsonValue(bool truth) : value_(truth) {}
    explicit JsonValue(std::string text) : value_(std::move(text)) {}
    explicit JsonValue(Array array) : value_(std::move(array)) {}
    explicit JsonValue(Object object) : value_(std::move(object)) {}

    // The member of an object, or null when absent or not an object.
    const JsonValue* Find(std::string_view key) const;
    std::optional<double> Number() const;
    std::optional<std::string> Text() const;

private:
    std::variant<std::monostate, double, bool, std::string, Array, Object> value_;
};

// Parses a whole document; nullopt when it is not valid JSON.
std::optional<JsonValue> ParseJson(std::string_view text);

} // namespace kestrel::dos::test
