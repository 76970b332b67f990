/*
 * Creates a uniquely named directory under the system temporary directory on construction and
 * deletes it recursively on destruction. If mkdtemp fails, path_ stays empty and the destructor
 * does nothing.
 */
#include "unit/dos/support/temp_directory.hpp"

#include <cstdlib>
#include <string>

namespace kestrel::dos::test {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-dos-XXXXXX").string();
    // mkdtemp rewrites the six Xs in place, which is why the pattern is a mutable string.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

TempDirectory::~TempDirectory() {
    // Only error_code overloads are used below, so no filesystem error can throw out of the
    // destructor.
    std::error_code error;
    if (!path_.empty()) {
        // Read-only files made by tests must not stop the clean-up.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path_, error);
    }
}

} // namespace kestrel::dos::test
