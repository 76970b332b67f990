// KESTREL.SPF from anywhere: the start-up logo's reader either refuses the
// bytes or gives a whole picture, its last pixel and palette in reach.

#include <string>

#include "fuzz_target.hpp"
#include "shell/logo_file.hpp"
#include "term/indexed_picture.hpp"

namespace {

void FuzzLogoPictureFile(std::span<const uint8_t> data) {
    const auto picture = kestrel::logo::ReadLogoPicture({reinterpret_cast<const char*>(data.data()), data.size()});
    if (!picture) return;
    const term::Palette palette = picture->Palette();
    const term::IndexedPicture view = picture->View(palette);
    volatile const term::Rgb last = palette[view.At(view.width - 1, view.height - 1)];
    static_cast<void>(last);
}

std::string ValidFile() {
    std::string bytes(kestrel::logo::kFileSize, '\x01');
    bytes.replace(0, 4, "\x03SPF");
    return bytes;
}

fuzz::Registration g_registration{"logo_picture_file", FuzzLogoPictureFile, {ValidFile()}};

} // namespace
