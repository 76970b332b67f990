/*
 * Scans help source text line by line for ::topic lines, whose '@' names become the current
 * labels, and ::flags lines, whose two-character words become a FlagMarks map stored under each
 * current label. Lines inside ``` fences are skipped. ReadFlagMarksOfFolder reads every .txt file
 * of a folder, sorted by path, through ReadFlagMarks into one shared map, so a label met in
 * several files keeps the last ::flags line read for it.
 */
#include "unit/help_facts/help_flag_marks.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace kestrel::help_facts {
namespace {

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Keeps only two-character words, letter then mark: "O* A?" gives {O:'*', A:'?'}. Longer or
// shorter words are dropped, and a repeated letter keeps its last mark.
FlagMarks ParseFlags(std::string_view rest) {
    FlagMarks marks;
    for (const std::string& word : Words(rest)) {
        if (word.size() == 2) {
            marks[word[0]] = word[1];
        }
    }
    return marks;
}

} // namespace

void ReadFlagMarks(std::string_view source, std::map<std::string, std::optional<FlagMarks>>& topics) {
    constexpr std::string_view kTopic = "::topic";
    constexpr std::string_view kFlags = "::flags";
    // A ::flags line applies to every label of the most recent ::topic line. A ::topic line with
    // no '@' names leaves this empty, so its ::flags line is ignored.
    std::vector<std::string> labels; // of the topic being read
    bool inFixedBlock = false;
    std::istringstream in{std::string(source)};
    for (std::string line; std::getline(in, line);) {
        // Stripping a trailing CR lets files with CRLF endings match ::topic and ::flags the same
        // way.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The fence line itself is never read as a topic or flags line, and a ::flags line shown
        // as an example inside a fence does not count.
        if (line.starts_with("```")) {
            inFixedBlock = !inFixedBlock;
        } else if (inFixedBlock) {
            continue;
        } else if (line.starts_with(kTopic)) {
            labels.clear();
            for (const std::string& name : Words(std::string_view(line).substr(kTopic.size()))) {
                if (name.starts_with('@')) {
                    labels.push_back(name);
                    // try_emplace records the label as nullopt without overwriting marks already
                    // read for it, so a topic with no ::flags line shows up as nullopt rather than
                    // being absent.
                    topics.try_emplace(name);
                }
            }
        } else if (line.starts_with(kFlags)) {
            const FlagMarks marks = ParseFlags(std::string_view(line).substr(kFlags.size()));
            for (const std::string& label : labels) {
                // The last ::flags line read for a label wins. A later topic that names it without
                // a ::flags line keeps the earlier marks.
                topics[label] = marks;
            }
        }
    }
}

std::map<std::string, std::optional<FlagMarks>> ReadFlagMarksOfFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // With the error_code overload, a missing or unreadable folder yields no files instead of
    // throwing, and the result is then empty.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // Sorting makes the reading order, and so which ::flags line wins for a repeated label,
    // independent of the directory's listing order.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::optional<FlagMarks>> topics;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        ReadFlagMarks(text.str(), topics);
    }
    return topics;
}

} // namespace kestrel::help_facts
