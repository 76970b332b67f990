/*
 * FlagMarksRow starts every flag at '-' and reads whitespace-separated two-character tokens, each
 * a flag letter followed by its mark. It rejects unknown letters, unknown marks and repeated
 * flags. It then writes the marks one space apart after a 9-space indent, so each mark sits under
 * its letter in "Flags" plus kFlagsLetters. ProcessorLine accepts only an exact processor name
 * from its list.
 */
#include "help_instruction_lines.hpp"

#include <array>

#include "help_text_lines.hpp"

namespace kestrel {
namespace {

constexpr std::string_view kFlagLetters = "ODITSZAPC";
constexpr std::string_view kFlagMarks = "*?01r";
constexpr std::array<std::string_view, 8> kProcessors{"8086",  "80186", "80286", "80386",
                                                      "80486", "8087",  "80287", "80387"};
// The marks row starts under the letters: the title and the spaces before them.
constexpr std::size_t kMarksIndent = 9;

} // namespace

std::variant<std::string, HelpLineError> FlagMarksRow(std::string_view argument) {
    std::string marks(kFlagLetters.size(), '-');
    argument = TrimBlanks(argument);
    // A lone "-" means no flag changes, just like an empty argument.
    if (argument == "-") argument = {};
    while (!argument.empty()) {
        const auto end = argument.find_first_of(" \t");
        const std::string_view flag = argument.substr(0, end);
        argument = end == std::string_view::npos ? std::string_view{} : TrimBlanks(argument.substr(end));
        // A token that is not exactly two characters gets npos here, and the || below fails it
        // before flag[1] is read.
        const auto letter = flag.size() == 2 ? kFlagLetters.find(flag[0]) : std::string_view::npos;
        if (letter == std::string_view::npos || kFlagMarks.find(flag[1]) == std::string_view::npos)
            return HelpLineError{"::flags cannot read \"" + std::string(flag) +
                                 "\": write a flag's letter (O D I T S Z A P C) and its mark (* ? 0 1 r)"};
        if (marks[letter] != '-') return HelpLineError{"::flags names flag " + std::string(1, flag[0]) + " twice"};
        marks[letter] = flag[1];
    }
    // Example: "O* Z?" sets marks to "*----?---", and the row becomes nine spaces followed by "* -
    // - - - ? - - -".
    std::string row(kMarksIndent, ' ');
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i > 0) row += ' ';
        row += marks[i];
    }
    return row;
}

std::variant<std::string, HelpLineError> ProcessorLine(std::string_view argument) {
    argument = TrimBlanks(argument);
    // The comparison is exact after trimming blanks, so "386" or "i386" is rejected.
    for (std::string_view processor : kProcessors)
        if (processor == argument) return "Processor  " + std::string(processor) + " and later";
    return HelpLineError{"::cpu " + std::string(argument) +
                         ": expected one of 8086, 80186, 80286, 80386, 80486, 8087, 80287, 80387"};
}

} // namespace kestrel
