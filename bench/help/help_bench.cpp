// The help reader on a topic of 300 lines at 80 columns, read from a help
// file on disk: opening the file and the topic, drawing every line top to
// bottom, and scrolling a window of 21 rows down through it one line at a
// time. The topic keeps the places of the lines it has laid out, so rows cost
// a line layout each and a scrolled frame costs its rows, wherever it starts;
// the run that forgets the places between rows shows what that saves. Each
// scrolling run starts from a fresh layout (the width set again).
//
//   bench_help --benchmark_filter=Help

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "help/help_file_reader.hpp"
#include "help_compiler/help_file_writer.hpp"

namespace kestrel {
namespace {

constexpr uint16_t kContext = 1;
constexpr int kWidth = 80;
constexpr int kTopicLines = 300;
constexpr int kWindowRows = 21;

// 100 headings of one line, each followed by an empty line and a paragraph
// that wraps into two lines at 80 columns.
std::vector<HelpParagraph> LongTopic() {
    const std::string text = "Assembles the source of the current window with NASM, then shows the first error "
                             "of the log in the error window below it.";
    std::vector<HelpParagraph> paragraphs;
    for (int i = 0; i < kTopicLines / 3; ++i) {
        paragraphs.push_back({false, "Section " + std::to_string(i + 1) + "\r"});
        paragraphs.push_back({true, text});
    }
    return paragraphs;
}

// The help file in a temporary file for as long as the benchmark runs.
class HelpFileOnDisk {
public:
    HelpFileOnDisk()
        : path_(std::filesystem::temp_directory_path() / ("bench_help_" + std::to_string(::getpid()) + ".hlp")) {
        const std::vector<uint8_t> bytes = WriteHelpFile({{{kContext}, LongTopic(), {}}});
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~HelpFileOnDisk() { std::filesystem::remove(path_); }
    HelpFileOnDisk(const HelpFileOnDisk&) = delete;
    HelpFileOnDisk& operator=(const HelpFileOnDisk&) = delete;

    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::unique_ptr<THelpTopicText> OpenTopic(const HelpFileOnDisk& file) {
    RegisterHelpRecords();
    THelpFileReader reader(OpenHelpStream(file.Path()));
    std::unique_ptr<THelpTopicText> topic = reader.TopicForContext(kContext);
    topic->SetLayoutWidth(kWidth);
    return topic;
}

bool HasTheWholeTopic(benchmark::State& state, THelpTopicText& topic) {
    if (topic.LineCount() == kTopicLines) return true;
    state.SkipWithError("the topic is not 300 lines long at 80 columns");
    return false;
}

void BM_HelpOpenFileAndTopic(benchmark::State& state) {
    const HelpFileOnDisk file;
    for (auto _ : state) {
        std::unique_ptr<THelpTopicText> topic = OpenTopic(file);
        benchmark::DoNotOptimize(topic->Paragraphs().data());
    }
}
BENCHMARK(BM_HelpOpenFileAndTopic)->Unit(benchmark::kMicrosecond);

// Rows 1..N as a window draws them.
void BM_HelpDrawRows(benchmark::State& state) {
    const HelpFileOnDisk file;
    std::unique_ptr<THelpTopicText> topic = OpenTopic(file);
    if (!HasTheWholeTopic(state, *topic)) return;
    const auto rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int n = 1; n <= rows; ++n) benchmark::DoNotOptimize(topic->LineText(n));
    }
    state.SetComplexityN(rows);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_HelpDrawRows)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Complexity(benchmark::oN);

// The same rows with the position forgotten before each: every row lays the
// topic out from its first line.
void BM_HelpDrawRowsForgettingPosition(benchmark::State& state) {
    const HelpFileOnDisk file;
    std::unique_ptr<THelpTopicText> topic = OpenTopic(file);
    if (!HasTheWholeTopic(state, *topic)) return;
    const auto rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int n = 1; n <= rows; ++n) {
            topic->SetLayoutWidth(kWidth);
            benchmark::DoNotOptimize(topic->LineText(n));
        }
    }
    state.SetComplexityN(rows);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_HelpDrawRowsForgettingPosition)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Complexity(benchmark::oNSquared);

// One frame of a window scrolled to top line t: rows t..t+20, once the lines
// above it have been laid out (as they have when a window scrolls there).
void BM_HelpScrollFrame(benchmark::State& state) {
    const HelpFileOnDisk file;
    std::unique_ptr<THelpTopicText> topic = OpenTopic(file);
    if (!HasTheWholeTopic(state, *topic)) return;
    const auto top = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int n = top; n < top + kWindowRows; ++n) benchmark::DoNotOptimize(topic->LineText(n));
    }
    state.SetComplexityN(top);
}
BENCHMARK(BM_HelpScrollFrame)->Arg(1)->Arg(70)->Arg(140)->Arg(210)->Arg(280)->Complexity(benchmark::o1);

// Scrolling from the top to the end one line at a time: one frame per line.
void BM_HelpScrollThrough(benchmark::State& state) {
    const HelpFileOnDisk file;
    std::unique_ptr<THelpTopicText> topic = OpenTopic(file);
    if (!HasTheWholeTopic(state, *topic)) return;
    const int frames = kTopicLines - kWindowRows + 1;
    for (auto _ : state) {
        topic->SetLayoutWidth(kWidth);
        for (int top = 1; top <= frames; ++top) {
            for (int n = top; n < top + kWindowRows; ++n) benchmark::DoNotOptimize(topic->LineText(n));
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_HelpScrollThrough)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrel

BENCHMARK_MAIN();
