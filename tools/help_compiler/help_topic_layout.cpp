/*
 * Turns one parsed topic into the paragraphs and cross references of the help file, reporting
 * every limit it breaks. TopicLayout::Run sends each block to a method that opens its paragraph
 * through Start and fills it with the HelpTextBuilder; FinishParagraph then checks that
 * paragraph's size, and CheckTopic checks the whole topic after the builder is taken. Cross
 * reference targets are looked up in the HelpNameTable; an unknown one is reported and its text
 * kept as plain text. The record is returned even when problems were found.
 */
#include "help_topic_layout.hpp"

#include <string>
#include <utility>
#include <variant>

#include "help_inline_markup.hpp"
#include "help_instruction_lines.hpp"
#include "help_text_builder.hpp"

namespace kestrel {
namespace {

class TopicLayout {
public:
    TopicLayout(const HelpSourceTopic& topic, const HelpNameTable& names, HelpDiagnostics& diagnostics)
        : topic_(topic), names_(names), diagnostics_(diagnostics) {}

    HelpTopicRecord Run() {
        for (std::size_t i = 0; i < topic_.blocks.size(); ++i) {
            Block(topic_.blocks[i]);
            // The empty line between blocks; the last one needs none after it.
            if (i + 1 < topic_.blocks.size()) builder_.EndLine();
            // Called after the empty line, so the paragraph's size check counts it.
            FinishParagraph();
        }
        HelpTopicRecord record = builder_.Take();
        CheckTopic(record);
        return record;
    }

private:
    void Block(const HelpBlock& block) {
        switch (block.kind) {
        case HelpBlockKind::Heading: Heading(block); break;
        case HelpBlockKind::Text: Wrapped(block.parts.front(), {}); break;
        case HelpBlockKind::List: List(block); break;
        case HelpBlockKind::Fixed: Fixed(block, true); break;
        case HelpBlockKind::Example: Fixed(block, false); break;
        case HelpBlockKind::Flags: Flags(block); break;
        case HelpBlockKind::Cpu: Cpu(block); break;
        }
    }

    void Heading(const HelpBlock& block) {
        const HelpSourceLine& line = block.parts.front().front();
        // A heading is a paragraph that does not wrap, so its width is checked like a fixed line.
        Start(false, line.line);
        Marked(line);
        CheckWidth(line.line);
        builder_.EndLine();
    }

    void Wrapped(const std::vector<HelpSourceLine>& lines, std::string_view lead) {
        Start(true, lines.front().line);
        // The lead, e.g. "- " for a list item, comes before the first line and counts toward the
        // paragraph.
        builder_.Append(lead);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The paragraph wraps, so source lines are joined by one space rather than line ends.
            if (i > 0) builder_.Append(" ");
            Marked(lines[i]);
        }
        builder_.EndLine();
    }

    void List(const HelpBlock& block) {
        for (std::size_t i = 0; i < block.parts.size(); ++i) {
            // Each item after the first closes the one before, so every item is its own paragraph
            // and checked on its own; Run closes the last.
            if (i > 0) FinishParagraph();
            Wrapped(block.parts[i], "- ");
        }
    }

    // crossRefs is true for ``` blocks, whose lines may hold markup, and false for nasm examples,
    // which are copied as written.
    void Fixed(const HelpBlock& block, bool crossRefs) {
        Start(false, block.line);
        for (const HelpSourceLine& line : block.parts.front()) {
            if (crossRefs)
                Marked(line);
            else
                builder_.Append(line.text);
            // Checked per line after tabs are expanded, as a paragraph that does not wrap keeps
            // its lines as they are.
            CheckWidth(line.line);
            builder_.EndLine();
        }
        // An empty block still shows as one empty line.
        if (block.parts.front().empty()) builder_.EndLine();
    }

    void Flags(const HelpBlock& block) {
        const HelpSourceLine& line = block.parts.front().front();
        Start(false, line.line);
        const auto marks = FlagMarksRow(line.text);
        // On error the paragraph stays open and empty, and Run still adds the empty line after it.
        if (const auto* error = std::get_if<HelpLineError>(&marks)) {
            Report(line.line, error->message);
            return;
        }
        // The title becomes a cross reference only when the sources define the flags label, so
        // at() below always finds it.
        if (names_.HasLabel(kFlagsLabel))
            builder_.AppendCrossRef(kFlagsTitle, names_.Labels().at(std::string(kFlagsLabel)));
        else
            builder_.Append(kFlagsTitle);
        builder_.Append(kFlagsLetters);
        builder_.EndLine();
        builder_.Append(std::get<std::string>(marks));
        builder_.EndLine();
    }

    void Cpu(const HelpBlock& block) {
        const HelpSourceLine& line = block.parts.front().front();
        Start(false, line.line);
        const auto text = ProcessorLine(line.text);
        if (const auto* error = std::get_if<HelpLineError>(&text)) {
            Report(line.line, error->message);
            return;
        }
        builder_.Append(std::get<std::string>(text));
        builder_.EndLine();
    }

    // One source line with its cross references.
    void Marked(const HelpSourceLine& line) {
        auto pieces = ParseHelpInline(line.text);
        // A line whose markup cannot be read is reported and left out of the text entirely.
        if (const auto* error = std::get_if<HelpLineError>(&pieces)) {
            Report(line.line, error->message);
            return;
        }
        for (const HelpInlinePiece& piece : std::get<std::vector<HelpInlinePiece>>(pieces)) {
            if (piece.target.empty()) {
                builder_.Append(piece.text);
                continue;
            }
            const auto context = names_.ResolveTarget(piece.target);
            if (const auto* error = std::get_if<HelpLineError>(&context)) {
                Report(line.line, error->message);
                // The reference's text is kept as plain text, so the rest of the line still reads.
                builder_.Append(piece.text);
                continue;
            }
            const std::size_t length = builder_.AppendCrossRef(piece.text, std::get<uint16_t>(context));
            // The builder stores at most 255; the full length is reported here.
            if (length > kHelpMaxCrossRefBytes)
                Report(line.line, "a cross reference's text is " + std::to_string(length) + " bytes long; at most " +
                                      std::to_string(kHelpMaxCrossRefBytes) + " fit");
        }
    }

    void Start(bool wrap, int line) {
        builder_.StartParagraph(wrap);
        // The source line that a size report for this paragraph points at.
        paragraphLine_ = line;
        open_ = true;
    }

    void FinishParagraph() {
        // open_ is set by Start and cleared here, so each paragraph is checked once.
        if (!open_) return;
        open_ = false;
        const std::size_t size = builder_.Paragraph().text.size();
        if (size > kHelpMaxParagraphBytes)
            Report(paragraphLine_, "the paragraph is " + std::to_string(size) + " bytes long; at most " +
                                       std::to_string(kHelpMaxParagraphBytes) + " fit");
    }

    void CheckWidth(int line) {
        const std::size_t width = builder_.LineWidth();
        if (width > kHelpMaxFixedColumns)
            Report(line, "the line is " + std::to_string(width) + " columns wide; at most " +
                             std::to_string(kHelpMaxFixedColumns) + " fit");
    }

    void CheckTopic(const HelpTopicRecord& record) {
        std::size_t size = 0;
        // The builder's record has been taken, so the sizes are summed from the record itself.
        for (const HelpParagraph& paragraph : record.paragraphs) size += paragraph.text.size();
        if (size > kHelpMaxTopicBytes)
            Report(topic_.line, "the topic's text is " + std::to_string(size) + " bytes long; at most " +
                                    std::to_string(kHelpMaxTopicBytes) + " fit");
        // Counts every reference, including those whose text was too long.
        if (record.crossRefs.size() > kHelpMaxCrossRefs)
            Report(topic_.line, "the topic has " + std::to_string(record.crossRefs.size()) +
                                    " cross references; at most " + std::to_string(kHelpMaxCrossRefs) + " fit");
    }

    void Report(int line, std::string message) { diagnostics_.push_back({topic_.file, line, std::move(message)}); }

    const HelpSourceTopic& topic_;
    const HelpNameTable& names_;
    HelpDiagnostics& diagnostics_;
    HelpTextBuilder builder_;
    int paragraphLine_ = 0;
    bool open_ = false;
};

} // namespace

HelpTopicRecord LayOutHelpTopic(const HelpSourceTopic& topic, const HelpNameTable& names,
                                HelpDiagnostics& diagnostics) {
    // A fresh layout per topic, so no builder state carries from one topic to the next.
    return TopicLayout(topic, names, diagnostics).Run();
}

} // namespace kestrel
