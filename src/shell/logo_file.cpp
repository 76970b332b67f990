/*
 * Parses the start-up picture from raw file bytes into two budget buffers, then hands them out as
 * a palette and a 320 by 200 indexed view. LoadLogoPicture reads only the first kFileSize bytes
 * and passes them to ReadLogoPicture.
 */
#include "shell/logo_file.hpp"

#include <algorithm>

#include "sys/whole_file.hpp"

namespace kestrel::logo {
namespace {

// BudgetBuffer holds chars, while the terminal code takes unsigned bytes, so the same memory is
// viewed as uint8_t.
std::span<const uint8_t> Unsigned(const BudgetBuffer& buffer) {
    return {reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size()};
}

} // namespace

// first<kPaletteSize>() fixes the span at 768 bytes, which is the size dac was given in
// ReadLogoPicture.
term::Palette LogoPicture::Palette() const { return term::PaletteFromDac(Unsigned(dac).first<kPaletteSize>()); }

term::IndexedPicture LogoPicture::View(const term::Palette& palette) const {
    return {kWidth, kHeight, Unsigned(pixels), &palette};
}

std::optional<LogoPicture> ReadLogoPicture(std::span<const char> bytes) {
    if (bytes.size() < kFileSize || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    LogoPicture picture;
    if (!picture.dac.Resize(kPaletteSize) || !picture.pixels.Resize(kPictureSize)) return std::nullopt;
    // The palette starts after 4 signature bytes and 6 skipped ones, at offset 10, and the pixels
    // follow at 10 + 768 = 778.
    const auto palette = bytes.subspan(kSignature.size() + kSkipped, kPaletteSize);
    std::copy(palette.begin(), palette.end(), picture.dac.data());
    const auto pixels = bytes.subspan(kSignature.size() + kSkipped + kPaletteSize, kPictureSize);
    std::copy(pixels.begin(), pixels.end(), picture.pixels.data());
    return picture;
}

std::optional<LogoPicture> LoadLogoPicture(const std::string& path) {
    const FileReadResult file = ReadFileStart(path, kFileSize);
    if (file.status != FileReadStatus::Read) return std::nullopt;
    return ReadLogoPicture(file.bytes);
}

} // namespace kestrel::logo
