/*
 * Compares each opcode's undefined flags, taken from metadata, with the ::flags marks of its help
 * topic. Opcodes are grouped by topic label, and a label's expected set is the union of its
 * opcodes' undefined flags. The exception is O on topics marked overflowByCount, which must be
 * marked '*' rather than '?'. The report has one line per disagreement, each naming the label and
 * its opcodes, and an empty report means everything agrees.
 */
#include "unit/help_facts/flag_agreement.hpp"

#include <set>
#include <vector>

namespace kestrel::help_facts {
namespace {

// undefined holds the flag letters the topic must mark '?'. opcodes lists, for the report, which
// opcodes share the label.
struct Expectation {
    std::set<char> undefined;
    bool overflowByCount = false; // OF undefined for counts other than 1
    std::vector<std::string> opcodes;
};

// A std::set iterates in order, so {'Z', 'A'} prints as "A Z". An empty set prints "none".
std::string Letters(const std::set<char>& flags) {
    std::string text;
    for (const char flag : flags) {
        text += text.empty() ? "" : " ";
        text += flag;
    }
    return text.empty() ? "none" : text;
}

std::string Joined(const std::vector<std::string>& opcodes) {
    std::string text;
    for (const std::string& opcode : opcodes) {
        text += (text.empty() ? "" : " ") + opcode;
    }
    return text;
}

std::map<std::string, Expectation> ExpectationsByLabel(const std::map<std::string, OpcodeFacts>& metadata,
                                                       const std::map<std::string, OpcodeTopic>& opcodeTopics) {
    std::map<std::string, Expectation> byLabel;
    for (const auto& [opcode, facts] : metadata) {
        const auto topic = opcodeTopics.find(opcode);
        // Opcodes with no topic entry, or with an empty label, are never checked or reported.
        if (topic == opcodeTopics.end() || topic->second.label.empty()) {
            continue;
        }
        Expectation& expected = byLabel[topic->second.label];
        expected.opcodes.push_back(opcode);
        // For example, opcodes A1 with {A, O} and A2 with {P} on one overflowByCount label give
        // undefined {A, P} and overflowByCount true.
        for (const char flag : facts.undefinedFlags) {
            if (flag == 'O' && topic->second.overflowByCount) {
                expected.overflowByCount = true;
            } else {
                expected.undefined.insert(flag);
            }
        }
    }
    return byLabel;
}

} // namespace

std::string FlagDisagreements(const std::map<std::string, OpcodeFacts>& metadata,
                              const std::map<std::string, OpcodeTopic>& opcodeTopics,
                              const std::map<std::string, std::optional<FlagMarks>>& topics) {
    std::string report;
    for (const auto& [label, expected] : ExpectationsByLabel(metadata, opcodeTopics)) {
        const std::string where = label + " (opcodes " + Joined(expected.opcodes) + "): ";
        const auto topic = topics.find(label);
        // A label absent from topics is reported differently from a topic present without a
        // ::flags line, which is held as an empty optional.
        if (topic == topics.end()) {
            report += where + "no topic\n";
            continue;
        }
        if (!topic->second) {
            report += where + "the topic has no ::flags line\n";
            continue;
        }
        std::set<char> marked;
        for (const auto& [flag, mark] : *topic->second) {
            // Only '?' marks count as undefined. An O marked '*' stays out of marked, which
            // matches expected.undefined, because O is left out of that set on overflowByCount
            // labels.
            if (mark == '?') {
                marked.insert(flag);
            }
        }
        if (marked != expected.undefined) {
            report += where + "marks " + Letters(marked) + " undefined, the processor leaves " +
                      Letters(expected.undefined) + " undefined\n";
        }
        if (expected.overflowByCount) {
            const auto overflow = topic->second->find('O');
            // A topic with no O entry at all fails this check just as one marking O with another
            // character does.
            if (overflow == topic->second->end() || overflow->second != '*') {
                report += where + "O must be marked * (undefined only for counts other than 1, said in the text)\n";
            }
        }
    }
    return report;
}

} // namespace kestrel::help_facts
