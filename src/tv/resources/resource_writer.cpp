/*
 * Collects named objects in memory and writes them out as one resource file image. PutObject
 * checks each object and keeps a running file size, so Image can write the header's size field
 * without a second pass. Objects keep their insertion order in both the index and the data area. A
 * failed Put or write sets status_, and WriteTo then writes nothing.
 */
#include "tv/resources/resource_writer.hpp"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "tv/resources/crc32.hpp"
#include "tv/resources/little_endian_writer.hpp"
#include "tv/resources/string_list_codec.hpp"

namespace tv {

namespace rf = resource_format;

namespace {

// The bytes one object adds to the index: 15 fixed bytes plus the name, for example 20 for a
// five-letter name.
std::uint64_t IndexEntrySize(std::string_view name) { return rf::kIndexEntryFixedSize + name.size(); }

} // namespace

bool TResourceWriter::Put(std::string_view name, const TStringList& list) {
    return PutObject(name, rf::ResourceType::StringList, EncodeStringList(list));
}

bool TResourceWriter::PutObject(std::string_view name, rf::ResourceType type, std::vector<std::uint8_t> bytes) {
    const bool nameTaken = std::ranges::find(objects_, name, &Object::name) != objects_.end();
    if (!rf::IsValidName(name) || nameTaken || objects_.size() >= rf::kMaxResources) return Fail(stPutError);
    // Summed in 64 bits, so a total beyond the header's 32-bit size field is refused rather than
    // wrapped. This bound also makes every uint32 cast in Image exact.
    const std::uint64_t grown = fileSize_ + IndexEntrySize(name) + bytes.size();
    if (grown > std::numeric_limits<std::uint32_t>::max()) return Fail(stPutError);
    fileSize_ = grown;
    objects_.push_back({std::string(name), type, std::move(bytes)});
    return true;
}

std::vector<std::uint8_t> TResourceWriter::Image() const {
    std::uint64_t indexSize = 0;
    for (const auto& object : objects_) indexSize += IndexEntrySize(object.name);

    LittleEndianWriter out;
    out.WriteBytes(rf::kMagic);
    out.WriteU16(rf::kVersion);
    out.WriteU16(static_cast<std::uint16_t>(objects_.size()));
    out.WriteU32(static_cast<std::uint32_t>(fileSize_));

    // Objects follow the index directly. For example, a single object with a five-letter name
    // starts at 16 + 20 = 36.
    auto offset = static_cast<std::uint32_t>(rf::kHeaderSize + indexSize);
    for (const auto& object : objects_) {
        out.WriteU8(static_cast<std::uint8_t>(object.name.size()));
        out.WriteString(object.name);
        out.WriteU16(static_cast<std::uint16_t>(object.type));
        out.WriteU32(offset);
        out.WriteU32(static_cast<std::uint32_t>(object.bytes.size()));
        out.WriteU32(Crc32(object.bytes));
        offset += static_cast<std::uint32_t>(object.bytes.size());
    }
    for (const auto& object : objects_) out.WriteBytes(object.bytes);
    return std::move(out).Bytes();
}

bool TResourceWriter::WriteTo(const std::filesystem::path& path) {
    if (status_ != stOk) return false;
    const auto image = Image();
    // Writes to the path with .tmp appended and renames it over path, so a write that fails before
    // the rename leaves path as it was.
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Closing flushes the stream, so an error during the flush also shows in the state checked
        // here.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Fail(stWriteError);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // ec is reused for the cleanup, and the cleanup's result is not checked.
        std::filesystem::remove(temporary, ec);
        return Fail(stWriteError);
    }
    return true;
}

bool TResourceWriter::Fail(int status) {
    status_ = status;
    return false;
}

} // namespace tv
