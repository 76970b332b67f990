#pragma once
// The change-directory dialog's tree: the root, each directory down to the
// one shown, and that directory's subdirectories, drawn with tree lines. The
// directory shown is marked; a double click asks for cmChDir, and while the
// tree has the focus its Chdir button is the default one.

#include <string>
#include <vector>

#include "tv/controls/list_box.hpp"

namespace tv {

class TButton;

struct TDirEntry {
    std::string Text;      // as the tree shows it
    std::string Directory; // the full path, ending in "/"
};

// The tree's entries for a directory (a full path ending in "/"); Current
// receives the index of that directory's own entry.
std::vector<TDirEntry> BuildDirectoryTree(const std::string& directory, int& current);

class TDirListBox : public TListBox {
public:
    TDirListBox(const TRect& bounds, TScrollBar* scrollBar);

    size_t DataSize() override { return 0; }
    void GetData(std::span<std::byte>) override {}
    void SetData(std::span<const std::byte>) override {}

    void HandleEvent(TEvent& event) override;
    bool IsSelected(int item) override;
    void SetState(uint16_t aState, bool enable) override;

    // Shows the tree of a directory (a full path ending in "/").
    void NewDirectory(const std::string& directory);
    // The directory of an entry, or empty.
    std::string DirectoryAt(int item) const;

    TButton* ChDirButton = nullptr;

private:
    std::vector<TDirEntry> entries_;
    int current_ = 0;
};

} // namespace tv
