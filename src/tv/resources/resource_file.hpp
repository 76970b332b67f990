#pragma once
// Read access to a resource file: a small file of named objects (layout in
// resource_format.hpp), read whole and checked when it is opened. Failures
// leave a stream status (stream_status.hpp) rather than throwing; the status
// stays until Reset, and while it is set no object is handed out.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tv/resources/resource_format.hpp"
#include "tv/resources/stream_status.hpp"
#include "tv/resources/string_list.hpp"

namespace tv {

class LittleEndianReader;

class TResourceFile {
public:
    // Opens the file read-only. A file that cannot be opened or is not a
    // resource file gives stInitError, a truncated one stReadError, a damaged
    // index stGetError.
    explicit TResourceFile(const std::filesystem::path& path);
    // The same checks on a file image already in memory.
    static TResourceFile FromImage(std::vector<std::uint8_t> image);

    int Status() const { return status_; }
    // Clears the error status so that the file can be used again.
    void Reset() { status_ = stOk; }

    // The number of objects and their names, in the order of the index.
    std::size_t Count() const { return index_.size(); }
    std::string KeyAt(std::size_t index) const;

    // The string list stored under name; nullptr when there is none. An
    // object of another type or a damaged one sets stGetError.
    std::unique_ptr<TStringList> GetStringList(std::string_view name);

private:
    struct IndexEntry {
        std::string name;
        resource_format::ResourceType type{};
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t crc = 0;
    };

    TResourceFile() = default;
    void Load(std::vector<std::uint8_t> image);
    // Each answers a stream status; ReadIndex runs the other three.
    int ReadIndex();
    int ReadHeader(LittleEndianReader& in, std::uint16_t& count) const;
    int ReadEntries(LittleEndianReader& in, std::uint16_t count);
    int CheckEntries(std::size_t indexEnd) const;
    const IndexEntry* Find(std::string_view name) const;
    std::span<const std::uint8_t> ObjectBytes(const IndexEntry& entry) const;

    std::vector<std::uint8_t> image_;
    std::vector<IndexEntry> index_;
    int status_ = stOk;
};

} // namespace tv
