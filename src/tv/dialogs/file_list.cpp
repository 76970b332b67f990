/*
 * Holds the TFileCollection behind the list box's shown texts. It broadcasts the focused or chosen
 * entry to the owner, so the input line and info pane follow it.
 */
#include "tv/dialogs/file_list.hpp"

#include <vector>

#include "tv/dialogs/dialog_commands.hpp"
#include "tv/text/name_text.hpp"
#include "tv/views/group.hpp"

namespace tv {
namespace {

// What an empty list reports as focused.
const TSearchRec kNoFile{};

// Broadcasts carry an untyped pointer; their receivers only read the entry.
void* InfoOf(const TSearchRec& rec) { return const_cast<TSearchRec*>(&rec); }

} // namespace

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : TSortedListBox(bounds, 2, scrollBar) {}

void TFileList::FocusItem(int item) {
    TSortedListBox::FocusItem(item);
    // An index outside the collection broadcasts nothing.
    if (item >= 0 && item < files_.Count()) Message(Owner, evBroadcast, cmFileFocused, InfoOf(files_.At(item)));
}

void TFileList::SelectItem(int item) {
    if (item >= 0 && item < files_.Count()) Message(Owner, evBroadcast, cmFileDoubleClicked, InfoOf(files_.At(item)));
}

void TFileList::NewFiles(TFileCollection files) {
    files_ = std::move(files);
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(files_.Count()));
    for (const TSearchRec& rec : files_) texts.push_back(ShownName(rec.Directory ? rec.Name + "/" : rec.Name));
    NewList(std::move(texts));
    // An empty list has no item to focus, so kNoFile is broadcast. The pane blanks its entry line,
    // and an input line that isn't selected is cleared.
    if (files_.Count() == 0) Message(Owner, evBroadcast, cmFileFocused, InfoOf(kNoFile));
}

void TFileList::ReadDirectory(const std::string& directory, std::string_view wildCard) {
    NewFiles(ReadFileEntries(directory, wildCard));
}

} // namespace tv
