/*
 * Reads one help source line by line into topics of blocks, reporting each problem and reading on.
 * ParseHelpSource strips a byte-order mark, splits the text into lines and passes each to
 * HelpSourceParser::Line with its 1-based number, then calls End. The parser keeps three pieces of
 * open state at once: the topic being filled, the paragraph being gathered and a ``` block being
 * read. A paragraph or topic reaches its list only when something closes it, so End must run for
 * the last ones to be kept.
 */
#include "help_source.hpp"

#include <optional>
#include <utility>

#include "help_cp437_line.hpp"
#include "help_text_lines.hpp"

namespace kestrel {
namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kListMark = "- ";
constexpr std::string_view kHeadingMark = "= ";

// The text up to the first space or tab; a line with none is returned whole, as substr with npos
// takes everything.
std::string_view DirectiveWord(std::string_view line) { return line.substr(0, line.find_first_of(" \t")); }

// Blank-separated words, e.g. "  a  @b 12 " gives a, @b and 12; empty or all-blank text gives
// none.
std::vector<std::string> SplitNames(std::string_view text) {
    std::vector<std::string> names;
    for (;;) {
        text = TrimBlanks(text);
        if (text.empty()) return names;
        const auto end = text.find_first_of(" \t");
        names.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return names;
        // Only the word is removed; the blanks before the next word are trimmed at the top of the
        // loop.
        text.remove_prefix(end);
    }
}

class HelpSourceParser {
public:
    HelpSourceParser(const std::string& file, std::vector<HelpSourceTopic>& topics, HelpDiagnostics& diagnostics)
        : file_(file), topics_(topics), diagnostics_(diagnostics) {}

    void Line(int number, std::string_view raw) {
        // A fence is checked first: inside it, # lines, blank lines and :: lines are content, not
        // structure.
        if (fence_) {
            FenceLine(number, raw);
            return;
        }
        // Tested on the raw line before conversion, so a comment is never reported for its
        // characters; it does not end an open paragraph either.
        if (raw.starts_with('#')) return;
        const HelpCp437Line converted = Converted(number, raw);
        const std::string& line = converted.bytes;
        const std::string_view trimmed = TrimBlanks(line);
        // A blank line is what separates two text paragraphs.
        if (trimmed.empty()) {
            CloseParagraph();
        } else if (line.starts_with("::")) {
            Directive(number, line);
        } else if (!InTopic(number)) {
            return;
        } else if (trimmed.starts_with(kFence)) {
            OpenFence(number, trimmed.substr(kFence.size()));
        } else if (line.starts_with(kHeadingMark)) {
            CloseParagraph();
            AddBlock(HelpBlockKind::Heading, number, TrimRight(line.substr(kHeadingMark.size())));
        } else {
            ParagraphLine(number, line, trimmed);
        }
    }

    // Closes what the file leaves open in the order fence, paragraph, topic, so each lands in the
    // topic before the topic is stored.
    void End() {
        if (fence_) {
            Report(fence_->line, "the ``` block opened here is not closed");
            CloseFence(); // keeps the topic from being reported as empty too
        }
        CloseParagraph();
        CloseTopic();
    }

private:
    // The fence being read: its kind, the line of its opening ``` and the lines gathered so far.
    struct OpenFenceBlock {
        HelpBlockKind kind;
        int line;
        std::vector<HelpSourceLine> lines;
    };

    // Only trailing blanks go; an all-blank text gives an empty view.
    static std::string_view TrimRight(std::string_view text) {
        const auto last = text.find_last_not_of(" \t");
        return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
    }

    // The line in code page 437; a character it lacks is reported and the
    // rest of the line still read, so one fault is not reported twice.
    HelpCp437Line Converted(int number, std::string_view raw) {
        HelpCp437Line line = HelpLineToCp437(raw);
        if (line.error) Report(number, line.error->message);
        return line;
    }

    void Report(int line, std::string message) { diagnostics_.push_back({file_, line, std::move(message)}); }

    // Text outside a topic is reported once per file: every later line of it
    // would only repeat the same fault.
    bool InTopic(int number) {
        if (topic_) return true;
        if (!strayReported_) Report(number, "text before the first ::topic");
        strayReported_ = true;
        return false;
    }

    void Directive(int number, std::string_view line) {
        const std::string_view word = DirectiveWord(line);
        const std::string_view argument = TrimBlanks(line.substr(word.size()));
        // ::topic closes the paragraph and topic before it and opens a new one even when it names
        // nothing, so the blocks that follow still have a topic to go to.
        if (word == "::topic") {
            CloseParagraph();
            CloseTopic();
            topic_ = HelpSourceTopic{file_, number, SplitNames(argument), {}};
            if (topic_->names.empty()) Report(number, "::topic names no help context");
            return;
        }
        const bool flags = word == "::flags";
        // Any other word is reported and its line dropped; ::flags and ::cpu then also need an
        // open topic.
        if (!flags && word != "::cpu") {
            Report(number, "unknown line " + std::string(word) + ": expected ::topic, ::flags or ::cpu");
            return;
        }
        if (!InTopic(number)) return;
        CloseParagraph();
        AddBlock(flags ? HelpBlockKind::Flags : HelpBlockKind::Cpu, number, argument);
    }

    // Only "nasm" makes an example; an unknown kind is reported but still opens a fixed block, so
    // its closing ``` is still matched.
    void OpenFence(int number, std::string_view kind) {
        CloseParagraph();
        kind = TrimBlanks(kind);
        const bool example = kind == "nasm";
        if (!example && !kind.empty())
            Report(number, "unknown kind of block ```" + std::string(kind) + ": use ``` or ```nasm");
        fence_ = OpenFenceBlock{example ? HelpBlockKind::Example : HelpBlockKind::Fixed, number, {}};
    }

    void FenceLine(int number, std::string_view raw) {
        // The closing fence is ``` alone on its line, blanks around it allowed; "```nasm" inside a
        // fence is content.
        if (TrimBlanks(raw) == kFence) {
            CloseFence();
            return;
        }
        // Fence lines keep their leading and trailing blanks; only the conversion applies.
        fence_->lines.push_back({number, Converted(number, raw).bytes});
    }

    void CloseFence() {
        // The whole fence becomes the block's single part. topic_ is open here, since a fence
        // opens only after InTopic succeeded.
        HelpBlock block{fence_->kind, fence_->line, {}};
        block.parts.push_back(std::move(fence_->lines));
        topic_->blocks.push_back(std::move(block));
        fence_.reset();
    }

    // The first line picks the kind: "- " at the start makes a list, anything else a text
    // paragraph. In a list each "- " line starts a new item and other lines continue the current
    // one; in a text paragraph a "- " line is plain text and keeps its marker.
    void ParagraphLine(int number, std::string_view line, std::string_view trimmed) {
        const bool item = line.starts_with(kListMark);
        if (!paragraph_) {
            paragraph_ = HelpBlock{item ? HelpBlockKind::List : HelpBlockKind::Text, number, {}};
            paragraph_->parts.emplace_back();
        } else if (item && paragraph_->kind == HelpBlockKind::List) {
            paragraph_->parts.emplace_back();
        }
        // e.g. "- push ax" in a list is stored as "push ax".
        const std::string_view text =
            item && paragraph_->kind == HelpBlockKind::List ? TrimBlanks(line.substr(kListMark.size())) : trimmed;
        paragraph_->parts.back().push_back({number, std::string(text)});
    }

    void AddBlock(HelpBlockKind kind, int number, std::string_view text) {
        HelpBlock block{kind, number, {}};
        block.parts.push_back({{number, std::string(text)}});
        topic_->blocks.push_back(std::move(block));
    }

    // Reset either way, so a paragraph never carries into the next topic.
    void CloseParagraph() {
        if (paragraph_ && topic_) topic_->blocks.push_back(std::move(*paragraph_));
        paragraph_.reset();
    }

    void CloseTopic() {
        if (!topic_) return;
        // A topic with no blocks is reported but still appended.
        if (topic_->blocks.empty()) Report(topic_->line, "the topic has no text");
        topics_.push_back(std::move(*topic_));
        topic_.reset();
    }

    // Held by reference: the caller's file name must outlive the parser.
    const std::string& file_;
    std::vector<HelpSourceTopic>& topics_;
    HelpDiagnostics& diagnostics_;
    std::optional<HelpSourceTopic> topic_;
    std::optional<HelpBlock> paragraph_;
    std::optional<OpenFenceBlock> fence_;
    // Set by the first stray line, so InTopic reports once per file.
    bool strayReported_ = false;
};

} // namespace

void ParseHelpSource(const std::string& file, std::string_view text, std::vector<HelpSourceTopic>& topics,
                     HelpDiagnostics& diagnostics) {
    HelpSourceParser parser(file, topics, diagnostics);
    // Some editors open a UTF-8 file with a byte-order mark; it is no text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const auto lines = SplitHelpLines(text);
    // Numbers start at 1 and follow the lines as SplitHelpLines gives them.
    for (std::size_t i = 0; i < lines.size(); ++i) parser.Line(static_cast<int>(i) + 1, lines[i]);
    parser.End();
}

} // namespace kestrel
