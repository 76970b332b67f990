/*
 * Reads a resource file whole into memory, then checks the header, the index and the object bounds
 * in that order before anything is handed out. ReadIndex passes one LittleEndianReader through the
 * steps, so each step starts where the previous one stopped. The first status that is not stOk
 * ends the load and empties the image and index. Objects are fetched by exact name, with their
 * type and CRC checked at each fetch.
 */
#include "tv/resources/resource_file.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "tv/resources/crc32.hpp"
#include "tv/resources/little_endian_reader.hpp"
#include "tv/resources/string_list_codec.hpp"

namespace tv {

namespace rf = resource_format;

namespace {

struct FileImage {
    std::vector<std::uint8_t> bytes;
    int status = stOk;
};

FileImage ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing path or a directory gives stInitError. The error_code overloads keep these queries
    // from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return {{}, stInitError};
    const auto size = std::filesystem::file_size(path, ec);
    // The header's size field is 32 bits wide: anything larger is not ours.
    if (ec || size > std::numeric_limits<std::uint32_t>::max()) return {{}, stInitError};

    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, stInitError};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, for example from a file that shrank after file_size, counts as a read error
    // rather than an open error.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return {{}, stReadError};
    return {std::move(bytes), stOk};
}

} // namespace

TResourceFile::TResourceFile(const std::filesystem::path& path) {
    auto file = ReadWholeFile(path);
    if (file.status != stOk) {
        status_ = file.status;
        return;
    }
    Load(std::move(file.bytes));
}

// The status stays in the returned object for the caller to check.
TResourceFile TResourceFile::FromImage(std::vector<std::uint8_t> image) {
    TResourceFile file;
    file.Load(std::move(image));
    return file;
}

void TResourceFile::Load(std::vector<std::uint8_t> image) {
    image_ = std::move(image);
    status_ = ReadIndex();
    if (status_ != stOk) {
        // Nothing of a file that failed its checks is handed out.
        image_.clear();
        index_.clear();
    }
}

int TResourceFile::ReadIndex() {
    LittleEndianReader in(image_);
    std::uint16_t count = 0;
    if (const int status = ReadHeader(in, count); status != stOk) return status;
    if (const int status = ReadEntries(in, count); status != stOk) return status;
    // CheckEntries needs the reader's position after the last entry, because objects must not
    // start inside the header or index.
    return CheckEntries(in.Position());
}

int TResourceFile::ReadHeader(LittleEndianReader& in, std::uint16_t& count) const {
    // A file shorter than the header is treated as truncated, not as foreign.
    if (image_.size() < rf::kHeaderSize) return stReadError;
    const auto magic = in.ReadBytes(rf::kMagic.size());
    if (!std::ranges::equal(magic, rf::kMagic) || in.ReadU16() != rf::kVersion) return stInitError;
    count = in.ReadU16();
    const std::uint32_t declaredSize = in.ReadU32();
    if (declaredSize > image_.size()) return stReadError;
    // A file shorter than declared is truncated, and a longer one is damaged. For example,
    // declaring 100 with 80 bytes present gives stReadError.
    return declaredSize < image_.size() ? stGetError : stOk;
}

int TResourceFile::ReadEntries(LittleEndianReader& in, std::uint16_t count) {
    // The smallest entry has a one-character name: fewer bytes than that
    // cannot hold the index, whatever they contain.
    if (count > in.Remaining() / (rf::kIndexEntryFixedSize + 1)) return stReadError;
    index_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        IndexEntry entry;
        // The length byte is read first as the argument. An oversized length fails the reader, and
        // all five fields are read before the single Ok check.
        entry.name = in.ReadString(in.ReadU8());
        entry.type = static_cast<rf::ResourceType>(in.ReadU16());
        entry.offset = in.ReadU32();
        entry.length = in.ReadU32();
        entry.crc = in.ReadU32();
        if (!in.Ok()) return stReadError;
        // A name that reads fully but breaks the naming rule marks a damaged index, not a
        // truncated file.
        if (!rf::IsValidName(entry.name)) return stGetError;
        index_.push_back(std::move(entry));
    }
    return stOk;
}

int TResourceFile::CheckEntries(std::size_t indexEnd) const {
    for (const auto& entry : index_) {
        // An offset before the index end means the object overlaps the header or index. An offset
        // past the end means truncation. Comparing the length against size minus offset avoids the
        // overflow that offset plus length could cause.
        if (entry.offset < indexEnd) return stGetError;
        if (entry.offset > image_.size() || entry.length > image_.size() - entry.offset) return stReadError;
    }
    // Duplicates show up as equal neighbours after sorting views of the names. The views point
    // into index_, which this method does not change.
    std::vector<std::string_view> names;
    names.reserve(index_.size());
    for (const auto& entry : index_) names.push_back(entry.name);
    std::ranges::sort(names);
    return std::ranges::adjacent_find(names) == names.end() ? stOk : stGetError;
}

// An index out of range gives an empty string.
std::string TResourceFile::KeyAt(std::size_t index) const {
    return index < index_.size() ? index_[index].name : std::string();
}

std::unique_ptr<TStringList> TResourceFile::GetStringList(std::string_view name) {
    if (status_ != stOk) return nullptr;
    const IndexEntry* entry = Find(name);
    // A missing name returns nullptr and leaves the status alone.
    if (!entry) return nullptr;

    const auto bytes = ObjectBytes(*entry);
    // A wrong type, a CRC mismatch or bytes that DecodeStringList rejects all set stGetError.
    auto list = entry->type == rf::ResourceType::StringList && Crc32(bytes) == entry->crc ? DecodeStringList(bytes)
                                                                                          : std::nullopt;
    if (!list) {
        status_ = stGetError;
        return nullptr;
    }
    return std::make_unique<TStringList>(std::move(*list));
}

const TResourceFile::IndexEntry* TResourceFile::Find(std::string_view name) const {
    // Linear search with an exact, case-sensitive match.
    const auto it = std::ranges::find(index_, name, &IndexEntry::name);
    return it != index_.end() ? &*it : nullptr;
}

std::span<const std::uint8_t> TResourceFile::ObjectBytes(const IndexEntry& entry) const {
    // Offsets and lengths were checked against the image when it was loaded.
    return std::span<const std::uint8_t>(image_).subspan(entry.offset, entry.length);
}

} // namespace tv
