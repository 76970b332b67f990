#pragma once
// The file dialog's list of files and directories in two columns (directory
// names end in "/"). Focusing an entry broadcasts cmFileFocused with its
// TSearchRec; choosing it (double click, Space) broadcasts
// cmFileDoubleClicked.

#include <string>
#include <string_view>

#include "tv/controls/sorted_list_box.hpp"
#include "tv/dialogs/file_collection.hpp"

namespace tv {

class TFileList : public TSortedListBox {
public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);

    // The dialog's data record is the file name alone.
    size_t DataSize() override { return 0; }
    void GetData(std::span<std::byte>) override {}
    void SetData(std::span<const std::byte>) override {}

    void FocusItem(int item) override;
    void SelectItem(int item) override;

    // Lists a directory (ending in "/") through a wildcard.
    void ReadDirectory(const std::string& directory, std::string_view wildCard);
    void NewFiles(TFileCollection files);
    const TFileCollection& Files() const { return files_; }

private:
    TFileCollection files_;
};

} // namespace tv
