/*
 * Makes a uniquely named directory under the system temporary directory with mkdtemp. When
 * creation fails, path_ stays empty: Made() reports this, and the destructor removes nothing.
 * Copying is deleted, so only one object ever removes the tree.
 */
#pragma once
// A fresh directory for one test's files, removed with everything in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestrel::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-help-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX of pattern in place, which is why it gets the string's
        // mutable buffer.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Root() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

    // The file's path once written.
    std::string Write(const std::string& name, const std::string& text) const {
        // Binary mode writes line endings exactly as given, and an existing file of that name is
        // replaced.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

private:
    std::string path_;
};

} // namespace kestrel::testing
