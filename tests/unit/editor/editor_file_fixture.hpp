#pragma once
// The fixture of the file editor's tests on real files: a fresh directory
// per test, files written and read whole, editors opened on them.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "unit/editor/editor_test_support.hpp"

namespace kestrel::test {

namespace fs = std::filesystem;

class FileEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "kestrel-edit-XXXXXX").string();
        dir_ = fs::path(mkdtemp(pattern.data()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        EditorTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::unique_ptr<TFileTextEditor> Open(const std::string& name) const {
        return std::make_unique<TFileTextEditor>(SmallView(), nullptr, nullptr, nullptr, Path(name));
    }
    // Every name in the directory, temporary files included.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace kestrel::test
