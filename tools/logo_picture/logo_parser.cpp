/*
 * Reads a logo description line by line into a LogoDescription, reporting each problem as a
 * diagnostic and then carrying on. ParseLogoDescription splits the text into numbered lines and
 * hands each to LogoParser::Line, which dispatches on the first word to a handler that parses the
 * arguments and then appends a shape, sets palette entries or opens a glyph. While a glyph is
 * open, every line goes to GlyphRow until its end line. Finish runs the checks that need the whole
 * text, such as whether a shape's colours and letters were defined anywhere. It yields the
 * description only if no fault was ever recorded.
 */
#include "logo_parser.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace kestrel {

namespace {

// Far beyond any picture of 320x200, yet small enough that no sum of them
// loses its meaning.
constexpr double kCoordinateLimit = 10000;

// Splits at runs of spaces, tabs and carriage returns, so CRLF endings and repeated blanks give no
// empty words, and a blank line gives none at all.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Everything from the first ';' on is a comment; with no ';' the whole line is kept.
std::string_view WithoutComment(std::string_view line) { return line.substr(0, line.find(';')); }

// Accepts only text that from_chars consumes to its end, so '12x', an empty string or surrounding
// blanks are refused; the finite check turns away 'inf' and 'nan', which from_chars reads for
// floating types.
template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Always returns at least one part: empty text gives one empty part, and 'a,,b' gives three with
// an empty middle, which the number parsers then refuse.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(separator); comma != std::string_view::npos;
         comma = text.find(separator, start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<LogoCell> CellOf(char c) {
    switch (c) {
    case '.': return LogoCell::Empty;
    case '#': return LogoCell::Full;
    case 'L': return LogoCell::LowerLeft;
    case 'J': return LogoCell::LowerRight;
    case 'F': return LogoCell::UpperLeft;
    case '7': return LogoCell::UpperRight;
    default: return std::nullopt;
    }
}

// Each command handler reports its own bad arguments and adds nothing unless all of them parsed,
// so one line can yield several diagnostics but never a half-built shape or ramp.
class LogoParser {
public:
    LogoParser(const std::string& file, LogoDiagnostics& diagnostics) : file_(file), diagnostics_(diagnostics) {}

    void Line(int number, std::string_view text) {
        line_ = number;
        // Inside an open glyph a line is a row even if it looks like a command, so a missing end
        // turns the following commands into glyph-row faults.
        if (glyph_) {
            GlyphRow(text);
            return;
        }
        const std::vector<std::string_view> words = Words(WithoutComment(text));
        if (words.empty()) return;
        const std::string_view command = words.front();
        // args views into words, which lives until every handler call has returned.
        const std::span<const std::string_view> args(words.begin() + 1, words.end());
        if (command == "ramp")
            Ramp(args);
        else if (command == "polygon")
            Polygon(args);
        else if (command == "ellipse")
            Ellipse(args);
        else if (command == "text")
            Text(args);
        else if (command == "glyph")
            Glyph(args);
        else if (command == "end")
            Fault("end without a glyph to end");
        else
            Fault("unknown command '" + std::string(command) + "'");
    }

    std::optional<LogoDescription> Finish() {
        // line_ still holds the last line here, so an unclosed glyph is reported at the line that
        // opened it.
        if (glyph_) {
            line_ = glyph_->line;
            Fault("glyph '" + std::string(1, glyph_->letter) + "' has no end");
        }
        if (rampLines_.empty()) {
            line_ = 1;
            Fault("no ramp sets any colour of the picture");
        }
        // Shapes are checked only now, so ramps and glyphs may appear after the shapes that use
        // them.
        for (const LogoShape& shape : description_.shapes) CheckShape(shape);
        if (faulty_) return std::nullopt;
        return std::move(description_);
    }

private:
    // A glyph between its glyph line and its end; letter 0 marks one whose glyph line was bad,
    // whose rows are still consumed but never stored.
    struct OpenGlyph {
        char letter = 0;
        int line = 0;
        LogoGlyph glyph;
        bool rowRefused = false; // its rows were reported already
    };

    // Finish decides from faulty_ alone, so every refusal goes through here, and line_ must
    // already name the offending line.
    void Fault(std::string message) {
        diagnostics_.push_back({file_, line_, std::move(message)});
        faulty_ = true;
    }

    // A non-number and an out-of-range index are both reported; for a non-number the empty
    // optional from ParseNumber is returned as it is.
    std::optional<int> Index(std::string_view text) {
        const auto index = ParseNumber<int>(text);
        if (!index) {
            Fault("bad colour index '" + std::string(text) + "'");
        } else if (*index < 0 || *index >= kLogoColours) {
            Fault("colour index " + std::string(text) + " is out of range 0..255");
            return std::nullopt;
        }
        return index;
    }

    // Needs exactly three comma-separated levels, each 0..63; the loop stops at the first bad one,
    // and one diagnostic names the whole text, so '63,0,64' fails on its blue level.
    std::optional<LogoColour> Colour(std::string_view text) {
        const std::vector<std::string_view> parts = Split(text, ',');
        std::array<uint8_t, 3> levels{};
        bool good = parts.size() == levels.size();
        for (std::size_t i = 0; good && i < levels.size(); ++i) {
            const auto level = ParseNumber<int>(parts[i]);
            good = level && *level >= 0 && *level <= kLogoMaxLevel;
            if (good) levels[i] = static_cast<uint8_t>(*level);
        }
        if (!good) {
            Fault("bad colour '" + std::string(text) + "': write R,G,B, each 0..63");
            return std::nullopt;
        }
        return LogoColour{levels[0], levels[1], levels[2]};
    }

    // Both numbers must parse and lie within kCoordinateLimit; any failure, a wrong count of
    // commas included, gives the same single message.
    std::optional<LogoPoint> Point(std::string_view text, std::string_view what) {
        const std::vector<std::string_view> parts = Split(text, ',');
        if (parts.size() == 2) {
            const auto x = ParseNumber<double>(parts[0]);
            const auto y = ParseNumber<double>(parts[1]);
            if (x && y && std::abs(*x) <= kCoordinateLimit && std::abs(*y) <= kCoordinateLimit)
                return LogoPoint{*x, *y};
        }
        Fault("bad " + std::string(what) + " '" + std::string(text) +
              "': write two numbers as X,Y, each within 10000 of 0");
        return std::nullopt;
    }

    // A failed Point has already reported, so only a parsed size that is zero or negative either
    // way gets a second message.
    std::optional<LogoPoint> Size(std::string_view text, std::string_view what) {
        auto size = Point(text, what);
        if (size && (size->x <= 0 || size->y <= 0)) {
            Fault(std::string(what) + " '" + std::string(text) + "' must be greater than 0 both ways");
            return std::nullopt;
        }
        return size;
    }

    std::optional<double> Real(std::string_view text, std::string_view what) {
        const auto value = ParseNumber<double>(text);
        if (value && std::abs(*value) <= kCoordinateLimit) return value;
        Fault("bad " + std::string(what) + " '" + std::string(text) + "': write a number within 10000 of 0");
        return std::nullopt;
    }

    // '5' paints one colour and '10-14' a gradient; '-3' has an empty first part and 'a-b-c' three
    // parts, and both are refused. Both ends are parsed even when the first is bad, so each bad
    // end is reported.
    std::optional<LogoPaint> Paint(std::string_view text) {
        const std::vector<std::string_view> parts = Split(text, '-');
        if (parts.size() > 2 || parts.front().empty()) {
            Fault("bad paint '" + std::string(text) + "': write a colour index or FIRST-LAST");
            return std::nullopt;
        }
        const auto first = Index(parts.front());
        const auto last = parts.size() == 2 ? Index(parts.back()) : first;
        if (!first || !last) return std::nullopt;
        return LogoPaint{*first, *last};
    }

    // Needs the exact count, so extra words are a fault as well.
    bool Expect(std::span<const std::string_view> args, std::size_t count, std::string_view usage) {
        if (args.size() == count) return true;
        Fault("expected " + std::string(usage));
        return false;
    }

    // Needs at least one stop after FIRST and LAST; every index and stop is parsed and reported
    // before anything further is checked.
    void Ramp(std::span<const std::string_view> args) {
        if (args.size() < 3) {
            Fault("expected ramp FIRST LAST R,G,B [R,G,B...]");
            return;
        }
        const auto first = Index(args[0]);
        const auto last = Index(args[1]);
        std::vector<LogoColour> stops;
        for (const std::string_view stop : args.subspan(2))
            if (auto colour = Colour(stop)) stops.push_back(*colour);
        // A bad stop leaves stops shorter than the words after LAST and was reported already, so
        // the ramp is dropped here without another message.
        if (!first || !last || stops.size() != args.size() - 2) return;
        // FIRST equal to LAST is allowed and sets a single colour.
        if (*first > *last) {
            Fault("ramp " + std::to_string(*first) + ".." + std::to_string(*last) + " runs backwards");
            return;
        }
        // Every index is checked before any is set, so a ramp that overlaps an earlier one changes
        // nothing, and only its first clash is reported.
        for (int index = *first; index <= *last; ++index) {
            if (const auto set = rampLines_.find(index); set != rampLines_.end()) {
                Fault("colour " + std::to_string(index) + " is already set by the ramp at line " +
                      std::to_string(set->second));
                return;
            }
        }
        // t runs 0..1 over the ramp: ramp 10 14 puts index 12 at t = 2 / 4 = 0.5, and a one-index
        // ramp uses t 0, its first stop.
        const int span = *last - *first;
        for (int index = *first; index <= *last; ++index) {
            rampLines_[index] = line_;
            description_.palette.defined[index] = true;
            description_.palette.colours[index] = StopColour(stops, span == 0 ? 0.0 : double(index - *first) / span);
        }
    }

    // The colour at t (0..1) along stops spread evenly over the ramp.
    static LogoColour StopColour(const std::vector<LogoColour>& stops, double t) {
        // A single stop colours the whole ramp.
        if (stops.size() == 1) return stops.front();
        // With three stops and t 0.75, at is 1.5, so below is 1 and f 0.5, halfway between the
        // second and third stops. Capping below at the second-last stop makes t 1 give f 1 on the
        // last stop instead of reading past the end.
        const double at = t * static_cast<double>(stops.size() - 1);
        const std::size_t below = std::min(static_cast<std::size_t>(at), stops.size() - 2);
        const double f = at - static_cast<double>(below);
        // The uint8_t levels are promoted to int, so b - a may be negative; the rounded mix stays
        // between the two levels, hence within 0..63.
        const auto mix = [f](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * f)); };
        const LogoColour a = stops[below], b = stops[below + 1];
        return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
    }

    // Four words at least: the paint and three points. The shape is added only if the paint and
    // every point parsed.
    void Polygon(std::span<const std::string_view> args) {
        if (args.size() < 4) {
            Fault("expected polygon PAINT X,Y X,Y X,Y [X,Y...] (three points at least)");
            return;
        }
        const auto paint = Paint(args[0]);
        LogoPolygon polygon;
        for (const std::string_view word : args.subspan(1))
            if (auto point = Point(word, "point")) polygon.points.push_back(*point);
        if (paint && polygon.points.size() == args.size() - 1)
            description_.shapes.emplace_back(line_, *paint, std::move(polygon));
    }

    // Paint, centre and radii are each parsed and reported before the shape is added, so one line
    // can carry three diagnostics.
    void Ellipse(std::span<const std::string_view> args) {
        if (!Expect(args, 3, "ellipse PAINT CX,CY RX,RY")) return;
        const auto paint = Paint(args[0]);
        const auto centre = Point(args[1], "centre");
        const auto radii = Size(args[2], "radii");
        if (paint && centre && radii) description_.shapes.emplace_back(line_, *paint, LogoEllipse{*centre, *radii});
    }

    // The word is taken as it stands; its letters are checked against the font only in Finish,
    // once every glyph is known.
    void Text(std::span<const std::string_view> args) {
        if (!Expect(args, 6, "text PAINT X,Y CELL_WIDTH,CELL_HEIGHT GAP SLANT WORD")) return;
        const auto paint = Paint(args[0]);
        const auto origin = Point(args[1], "origin");
        const auto cell = Size(args[2], "cell size");
        const auto gap = Real(args[3], "gap");
        const auto slant = Real(args[4], "slant");
        if (paint && origin && cell && gap && slant)
            description_.shapes.emplace_back(line_, *paint,
                                             LogoText{*origin, *cell, *gap, *slant, std::string(args[5])});
    }

    // Even after a bad glyph line a glyph is opened, so its rows and end are consumed instead of
    // each being reported as an unknown command, and rowRefused keeps EndGlyph from adding a 'no
    // rows' fault.
    void Glyph(std::span<const std::string_view> args) {
        if (args.size() != 1 || args[0].size() != 1) {
            Fault("expected glyph and one character");
            glyph_ = OpenGlyph{0, line_, {}, true}; // its rows still belong to it
            return;
        }
        const char letter = args[0].front();
        // A duplicate is reported here but still opened; EndGlyph then drops it, so the first
        // definition stays.
        if (const auto defined = glyphLines_.find(letter); defined != glyphLines_.end())
            Fault("glyph '" + std::string(1, letter) + "' is already defined at line " +
                  std::to_string(defined->second));
        glyph_ = OpenGlyph{letter, line_, {}};
    }

    void GlyphRow(std::string_view text) {
        const std::vector<std::string_view> words = Words(WithoutComment(text));
        // Blank and comment-only lines inside a glyph are skipped.
        if (words.empty()) return;
        if (words.size() != 1) {
            glyph_->rowRefused = true;
            Fault("a glyph row is one word of . # L J F 7");
            return;
        }
        if (words.front() == "end") {
            EndGlyph();
            return;
        }
        std::vector<LogoCell> row;
        for (const char c : words.front()) {
            const auto cell = CellOf(c);
            if (!cell) {
                glyph_->rowRefused = true;
                Fault("unknown cell '" + std::string(1, c) + "' in a glyph row: use . # L J F 7");
                return;
            }
            row.push_back(*cell);
        }
        LogoGlyph& glyph = glyph_->glyph;
        // The first row sets the width, and a later row of another width is refused and left out,
        // so the glyph stays rectangular: '##.' after '#.' is reported as 3 cells wide, the first
        // 2.
        if (!glyph.rows.empty() && static_cast<int>(row.size()) != glyph.columns) {
            Fault("glyph row is " + std::to_string(row.size()) + " cells wide, the first " +
                  std::to_string(glyph.columns));
            return;
        }
        glyph.columns = static_cast<int>(row.size());
        glyph.rows.push_back(std::move(row));
    }

    void EndGlyph() {
        // glyph_ is cleared first, so the next line is read as a command again whatever happens
        // below.
        OpenGlyph open = std::move(*glyph_);
        glyph_.reset();
        // A glyph whose rows were all refused has been reported already, so only one with no rows
        // written at all gets this fault.
        if (open.glyph.rows.empty()) {
            if (!open.rowRefused) Fault("glyph '" + std::string(1, open.letter) + "' has no rows");
            return;
        }
        // The bad-letter glyph and a duplicate end here, after their rows have been consumed,
        // without touching the font.
        if (open.letter == 0 || glyphLines_.contains(open.letter)) return;
        glyphLines_[open.letter] = open.line;
        description_.font[open.letter] = std::move(open.glyph);
    }

    // line_ becomes the shape's own line so these faults point at it. Every index between the
    // paint's ends, in either order, must be defined, and the first undefined one is reported;
    // each letter of a word without a glyph is reported as often as it occurs.
    void CheckShape(const LogoShape& shape) {
        line_ = shape.line;
        const auto [low, high] = std::minmax(shape.paint.first, shape.paint.last);
        for (int index = low; index <= high; ++index) {
            if (!description_.palette.defined[index]) {
                Fault("colour " + std::to_string(index) + " is not set by any ramp");
                break;
            }
        }
        if (const auto* text = std::get_if<LogoText>(&shape.form))
            for (const char c : text->word)
                if (!description_.font.contains(c)) Fault("no glyph for '" + std::string(1, c) + "'");
    }

    // file_ and diagnostics_ are references, so the parser must not outlive the arguments given to
    // ParseLogoDescription.
    const std::string& file_;
    LogoDiagnostics& diagnostics_;
    int line_ = 0;
    bool faulty_ = false;
    LogoDescription description_;
    std::map<int, int> rampLines_;   // colour index -> the line of the ramp that set it
    std::map<char, int> glyphLines_; // letter -> the line of its glyph
    // Holds a value from a glyph line to its end, and Line routes every line to GlyphRow while it
    // does.
    std::optional<OpenGlyph> glyph_;
};

} // namespace

std::optional<LogoDescription> ParseLogoDescription(const std::string& file, std::string_view text,
                                                    LogoDiagnostics& diagnostics) {
    LogoParser parser(file, diagnostics);
    int number = 0;
    // Lines are numbered from 1 in split order; a final newline adds an empty last line, which
    // Words turns into nothing.
    for (const std::string_view line : Split(text, '\n')) parser.Line(++number, line);
    return parser.Finish();
}

} // namespace kestrel
