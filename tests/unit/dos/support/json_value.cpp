/*
 * Reads a JSON document by recursive descent into a JsonValue tree, and lets callers look up
 * object members and read numbers or strings. ParseJson runs one Parser over the whole text. Value
 * looks at the first non-space character to pick an object, array, string, literal or number, and
 * each of these advances a shared position. Document fails unless that position reaches the end
 * after trailing space. Any malformed piece makes the whole parse return nullopt instead of a
 * partial tree.
 */
#include "unit/dos/support/json_value.hpp"

#include <cctype>
#include <charconv>

namespace kestrel::dos::test {

const JsonValue* JsonValue::Find(std::string_view key) const {
    const auto* object = std::get_if<Object>(&value_);
    if (object == nullptr) {
        return nullptr;
    }
    // Object is ordered with std::less<>, so find accepts the string_view key without building a
    // std::string.
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

std::optional<double> JsonValue::Number() const {
    // Only a stored double counts. Booleans, null, strings and containers all give nullopt.
    if (const auto* number = std::get_if<double>(&value_)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<std::string> JsonValue::Text() const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    return std::nullopt;
}

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonValue> Document() {
        auto value = Value();
        SkipSpace();
        // Rejects leftover text, so "1 2" fails even though "1" alone parses.
        if (!value || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }
    bool Consume(char ch) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ch) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Does not skip space, because Value already has. It is only a prefix test, so "trueish"
    // consumes "true" and leaves "ish", which then fails at the caller's next check.
    bool ConsumeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    std::optional<std::string> String() {
        // Consume skips space before the opening quote; inside the string, space is kept as is. If
        // no closing quote comes before the end, the result is nullopt.
        if (!Consume('"')) {
            return std::nullopt;
        }
        std::string out;
        while (pos_ < text_.size()) {
            const char ch = text_[pos_++];
            if (ch == '"') {
                return out;
            }
            // A backslash that is the very last character takes the else branch and is kept as
            // itself. The loop then ends without a closing quote, so the string fails.
            if (ch == '\\' && pos_ < text_.size()) {
                const char escaped = text_[pos_++];
                switch (escaped) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'u':
                    // The four hex digits are skipped without being decoded. If fewer than four
                    // remain, pos_ passes the end and the string is reported as unterminated.
                    pos_ += 4;
                    out.push_back('?');
                    break; // not needed by the metadata
                default: out.push_back(escaped); break;
                }
            } else {
                out.push_back(ch);
            }
        }
        return std::nullopt;
    }

    std::optional<JsonValue> Value() {
        SkipSpace();
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        const char ch = text_[pos_];
        if (ch == '{') {
            ++pos_;
            JsonValue::Object object;
            if (Consume('}')) {
                return JsonValue(std::move(object));
            }
            // A trailing comma makes String meet '}' instead of a quote, so {"a":1,} is rejected.
            do {
                auto key = String();
                if (!key || !Consume(':')) {
                    return std::nullopt;
                }
                auto member = Value();
                if (!member) {
                    return std::nullopt;
                }
                // A repeated key keeps its last value, because insert_or_assign replaces the
                // earlier one.
                object.insert_or_assign(std::move(*key), std::move(*member));
            } while (Consume(','));
            return Consume('}') ? std::optional<JsonValue>(JsonValue(std::move(object))) : std::nullopt;
        }
        if (ch == '[') {
            ++pos_;
            JsonValue::Array array;
            if (Consume(']')) {
                return JsonValue(std::move(array));
            }
            do {
                auto element = Value();
                if (!element) {
                    return std::nullopt;
                }
                array.push_back(std::move(*element));
            } while (Consume(','));
            return Consume(']') ? std::optional<JsonValue>(JsonValue(std::move(array))) : std::nullopt;
        }
        if (ch == '"') {
            auto text = String();
            return text ? std::optional<JsonValue>(JsonValue(std::move(*text))) : std::nullopt;
        }
        if (ConsumeWord("true")) {
            return JsonValue(true);
        }
        if (ConsumeWord("false")) {
            return JsonValue(false);
        }
        if (ConsumeWord("null")) {
            return JsonValue();
        }
        // Anything else is handed to from_chars. It rejects a leading '+' or an empty rest, which
        // gives nullopt. It also accepts forms JSON does not, such as "inf" or "01".
        double number = 0;
        const char* begin = text_.data() + pos_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), number);
        if (error != std::errc{}) {
            return std::nullopt;
        }
        pos_ += static_cast<std::size_t>(end - begin);
        return JsonValue(number);
    }

    // Only a view is kept, so the text must outlive the Parser. ParseJson guarantees this by using
    // the Parser within a single call.
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<JsonValue> ParseJson(std::string_view text) { return Parser(text).Document(); }

} // namespace kestrel::dos::test
