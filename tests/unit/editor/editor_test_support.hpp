#pragma once
// Shared pieces of the editor's unit tests: editors with a given text and
// caret, and a dialog hook that records what was asked and answers from a script.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_counters.hpp"
#include "editor/editor_globals.hpp"
#include "editor/file_text_editor.hpp"
#include "editor/text_editor.hpp"
#include "sys/heap_budget.hpp"
#include "tv/commands.hpp"

namespace kestrel::test {

// Records every request; answers the scripted commands in turn, then cmCancel.
struct DialogRecorder {
    struct Request {
        uint16_t dialog;
        std::string name; // the file name, for the codes that carry one
    };
    std::vector<Request> requests;
    std::deque<uint16_t> answers;

    uint16_t operator()(uint16_t dialog, void* info);
    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> codes;
        for (const Request& r : requests) codes.push_back(r.dialog);
        return codes;
    }
};

inline uint16_t DialogRecorder::operator()(uint16_t dialog, void* info) {
    Request r{dialog, {}};
    // Codes 1..6, 13 and 15 carry a file name.
    if (info != nullptr && ((dialog >= 1 && dialog <= 6) || dialog == 13 || dialog == 15))
        r.name = *static_cast<std::string*>(info);
    requests.push_back(r);
    if (answers.empty()) return tv::cmCancel;
    const uint16_t a = answers.front();
    answers.pop_front();
    return a;
}

// Fresh globals for every test, with the recorder installed.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Editors() = EditorGlobals{};
        Counters() = SharedCounters{};
        Editors().EditorDialogHook = [this](uint16_t d, void* i) { return dialogs_(d, i); };
    }
    void TearDown() override {
        Editors() = EditorGlobals{};
        ResetHeapLimit();
    }

    DialogRecorder dialogs_;
};

// A view of 20 columns and 5 rows.
inline tv::TRect SmallView() { return {0, 0, 20, 5}; }

// A plain editor of a fixed capacity holding text, caret at offset 0.
inline std::unique_ptr<TTextEditor> MakeEditor(std::string_view text, uint16_t capacity = 1024,
                                               tv::TRect bounds = SmallView()) {
    auto e = std::make_unique<TTextEditor>(bounds, nullptr, nullptr, nullptr, capacity);
    std::memcpy(e->TextBuf.data() + e->BufCapacity - text.size(), text.data(), text.size());
    e->SetTextLen(static_cast<uint16_t>(text.size()));
    return e;
}

// A growing (file) editor holding text, caret at offset 0.
inline std::unique_ptr<TFileTextEditor> MakeFileEditor(std::string_view text, tv::TRect bounds = SmallView()) {
    auto e = std::make_unique<TFileTextEditor>(bounds, nullptr, nullptr, nullptr, "");
    EXPECT_TRUE(e->SetBufCapacity(static_cast<uint16_t>(text.size())));
    std::memcpy(e->TextBuf.data() + e->BufCapacity - text.size(), text.data(), text.size());
    e->SetTextLen(static_cast<uint16_t>(text.size()));
    return e;
}

// Text with "|" marking the caret; answers the text without it and the offset.
struct CaretText {
    std::string text;
    uint16_t caret;
};
inline CaretText ParseCaret(std::string_view marked) {
    const auto bar = marked.find('|');
    std::string text(marked.substr(0, bar));
    if (bar != std::string_view::npos) text += marked.substr(bar + 1);
    return {text, static_cast<uint16_t>(bar == std::string_view::npos ? 0 : bar)};
}

// The editor's text with "|" at the caret.
inline std::string MarkCaret(const TTextEditor& e) {
    std::string t = e.Text();
    t.insert(e.CaretOfs, "|");
    return t;
}

} // namespace kestrel::test
