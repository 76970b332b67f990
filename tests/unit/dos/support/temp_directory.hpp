#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <filesystem>

namespace kestrel::dos::test {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace kestrel::dos::test
