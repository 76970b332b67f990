#include "assemble/listing_map.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kestrel {
namespace {

// Fixed columns of a listing line: the line number, the offset, the bytes,
// the expansion depth ("<1>"), the source text.
constexpr size_t kNumberEnd = 6;
constexpr size_t kOffsetStart = 7;
constexpr size_t kOffsetDigits = 8;
constexpr size_t kBytesStart = 16;
constexpr size_t kDepthStart = 36;
constexpr size_t kSourceStart = 40;

struct ListingLine {
    int number = 0;
    std::optional<uint32_t> offset;
    uint32_t size = 0;      // bytes the line makes
    int depth = 0;          // 0 outside any expansion
    bool continues = false; // the bytes go on in the next line ("-")
    std::string_view source;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <typename T> std::optional<T> Number(std::string_view text, int base) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Bytes shown as hex pairs, "[1300]" relocations, "<rep 3h>" or "<res Ah>".
uint32_t ByteCount(std::string_view bytes, bool& continues) {
    bytes = Trim(bytes);
    continues = bytes.ends_with('-');
    if (continues) bytes.remove_suffix(1);
    uint32_t digits = 0;
    bool reserved = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '<') {
            // "<rep N>" repeats the bytes before it; "<res N>" reserves N.
            const size_t close = bytes.find('>', i);
            const std::string_view inner = bytes.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1);
            std::string_view count = Trim(inner.substr(std::min<size_t>(inner.size(), 3)));
            if (count.ends_with('h')) count.remove_suffix(1);
            const uint32_t times = Number<uint32_t>(count, 16).value_or(1);
            if (inner.starts_with("rep")) digits *= times;
            if (inner.starts_with("res")) {
                digits += 2 * times;
                reserved = true;
            }
            if (close == std::string_view::npos) break;
            i = close;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            ++digits;
        }
    }
    // A reservation makes no code to stop at.
    return reserved ? 0 : digits / 2;
}

std::optional<ListingLine> Parse(std::string_view text) {
    ListingLine line;
    if (text.size() < kNumberEnd) return std::nullopt;
    const auto number = Number<int>(Trim(text.substr(0, kNumberEnd)), 10);
    if (!number) return std::nullopt;
    line.number = *number;
    if (text.size() >= kOffsetStart + kOffsetDigits)
        line.offset = Number<uint32_t>(text.substr(kOffsetStart, kOffsetDigits), 16);
    if (line.offset && text.size() > kBytesStart)
        line.size = ByteCount(text.substr(kBytesStart, kDepthStart - kBytesStart), line.continues);
    if (text.size() > kDepthStart && text[kDepthStart] == '<') {
        const size_t close = text.find('>', kDepthStart);
        if (close != std::string_view::npos)
            line.depth = Number<int>(text.substr(kDepthStart + 1, close - kDepthStart - 1), 10).value_or(0);
    }
    if (text.size() > kSourceStart) line.source = text.substr(kSourceStart);
    return line;
}

// The file a %include line names, or none.
std::optional<std::string> IncludedFile(std::string_view source) {
    source = Trim(source);
    constexpr std::string_view kInclude = "%include";
    if (source.size() <= kInclude.size()) return std::nullopt;
    for (size_t i = 0; i < kInclude.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(source[i])) != kInclude[i]) return std::nullopt;
    source = Trim(source.substr(kInclude.size()));
    if (source.size() < 2 || (source.front() != '"' && source.front() != '\'' && source.front() != '<'))
        return std::nullopt;
    const char close = source.front() == '<' ? '>' : source.front();
    const size_t end = source.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(source.substr(1, end - 1));
}

bool IsDirective(std::string_view source, std::string_view word) {
    source = Trim(source);
    if (source.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(source[i])) != word[i]) return false;
    return source.size() == word.size() || std::isspace(static_cast<unsigned char>(source[word.size()]));
}

std::optional<uint32_t> OriginOf(std::string_view source) {
    source = Trim(source);
    if (!IsDirective(source, "org")) return std::nullopt;
    std::string_view value = Trim(source.substr(3));
    const size_t comment = value.find(';');
    value = Trim(value.substr(0, comment));
    if (value.ends_with('h') || value.ends_with('H')) return Number<uint32_t>(value.substr(0, value.size() - 1), 16);
    if (value.starts_with("0x") || value.starts_with("0X")) return Number<uint32_t>(value.substr(2), 16);
    return Number<uint32_t>(value, 10);
}

// The section a "section" or "segment" line names, or none.
std::optional<std::string_view> SectionOf(std::string_view source) {
    source = Trim(source);
    if (!IsDirective(source, "section") && !IsDirective(source, "segment")) return std::nullopt;
    std::string_view name = Trim(source.substr(7));
    const size_t end = name.find_first_of(" \t;");
    return name.substr(0, end);
}

// What the lines of one expansion depth belong to.
struct Level {
    std::string file;   // the file whose lines they are; empty for the main file
    bool macro = false; // a macro's lines all go to the line that invoked it
    ListingPlace invoker;
};

// What a block one depth below a line belongs to.
Level BelowLine(const Level& level, const ListingPlace& place, std::string_view source) {
    if (const auto included = IncludedFile(source)) return Level{*included, false, {}};
    if (IsDirective(source, "%endrep") && !level.macro) return level;
    return Level{{}, true, place};
}

bool IsLabelCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == '#' || c == '@' ||
           c == '~' || c == '?';
}

// The label a source line defines: a name followed by a colon, or by a
// data or reservation directive; none for anything else (an EQU names a
// value, not a place).
std::optional<std::string_view> LabelOf(std::string_view source) {
    source = Trim(source);
    size_t end = 0;
    while (end < source.size() && IsLabelCharacter(source[end])) ++end;
    if (end == 0 || std::isdigit(static_cast<unsigned char>(source.front()))) return std::nullopt;
    const std::string_view name = source.substr(0, end);
    const std::string_view rest = Trim(source.substr(end));
    if (rest.starts_with(':')) return name;
    for (const std::string_view word : {"db", "dw", "dd", "dq", "dt", "resb", "resw", "resd", "resq", "rest", "times"})
        if (IsDirective(rest, word)) return name;
    return std::nullopt;
}

// Beyond what a real-mode program can address: a listing claiming more is
// not mapped, and sums of addresses and sizes cannot overflow.
constexpr uint32_t kAddressLimit = 0x100000;

// The code of a flat program: the bin format's default section.
constexpr std::string_view kCodeSection = ".text";

} // namespace

ListingMap ListingMap::Read(std::string_view listing, uint32_t origin) {
    ListingMap map;
    std::vector<Level> levels{Level{}};
    std::vector<Level> below{Level{}}; // for each depth, what a deeper block would belong to
    std::string section(kCodeSection);
    bool continuing = false;
    bool recorded = false;             // the line whose bytes go on made the last span
    std::string lastLabel;             // the one a local label (".x") belongs to
    std::vector<std::string> unplaced; // labels on lines before their first byte

    while (!listing.empty()) {
        const size_t end = listing.find('\n');
        std::string_view text = listing.substr(0, end);
        listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
        if (text.ends_with('\r')) text.remove_suffix(1);
        const auto line = Parse(text);
        if (!line) continue;

        if (continuing) {
            // The bytes of the line above, going on.
            continuing = line->continues;
            if (recorded && line->size < kAddressLimit)
                map.spans_.back().size = std::min(map.spans_.back().size + line->size, kAddressLimit);
            continue;
        }
        const auto depth = static_cast<size_t>(std::max(0, line->depth));
        while (levels.size() <= depth)
            levels.push_back(levels.size() - 1 < below.size() ? below[levels.size() - 1] : Level{});
        levels.resize(depth + 1);
        below.resize(depth + 1);
        const Level& level = levels[depth];
        const ListingPlace place = level.macro ? level.invoker : ListingPlace{level.file, line->number};
        below[depth] = BelowLine(level, place, line->source);

        if (const auto named = SectionOf(line->source)) {
            section = std::string(*named);
            unplaced.clear();
        }
        if (const auto org = OriginOf(line->source)) origin = *org;
        if (const auto label = LabelOf(line->source); label && !level.macro && section == kCodeSection) {
            std::string name(*label);
            if (name.starts_with('.') && !name.starts_with(".."))
                name = lastLabel + name;
            else
                lastLabel = name;
            unplaced.push_back(std::move(name));
        }
        if (line->offset && !unplaced.empty() && origin < kAddressLimit && *line->offset < kAddressLimit) {
            for (std::string& name : unplaced) map.labels_.emplace(std::move(name), origin + *line->offset);
            unplaced.clear();
        }
        recorded = line->offset && line->size > 0 && section == kCodeSection && origin < kAddressLimit &&
                   *line->offset < kAddressLimit && line->size < kAddressLimit;
        if (recorded) map.spans_.push_back({origin + *line->offset, line->size, place});
        continuing = line->continues;
    }
    std::stable_sort(map.spans_.begin(), map.spans_.end(),
                     [](const Span& a, const Span& b) { return a.address < b.address; });
    return map;
}

std::optional<uint32_t> ListingMap::AddressOf(const ListingPlace& place) const {
    std::optional<uint32_t> first;
    for (const Span& span : spans_)
        if (span.place == place && (!first || span.address < *first)) first = span.address;
    return first;
}

std::optional<ListingPlace> ListingMap::PlaceOf(uint32_t address) const {
    // The last span that starts at or before the address.
    auto after = std::upper_bound(spans_.begin(), spans_.end(), address,
                                  [](uint32_t a, const Span& span) { return a < span.address; });
    if (after == spans_.begin()) return std::nullopt;
    const Span& span = *std::prev(after);
    if (address >= span.address + span.size) return std::nullopt;
    return span.place;
}

std::optional<uint32_t> ListingMap::LabelAddress(std::string_view name) const {
    const auto found = labels_.find(name);
    if (found == labels_.end()) return std::nullopt;
    return found->second;
}

} // namespace kestrel
