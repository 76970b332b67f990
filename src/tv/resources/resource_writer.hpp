#pragma once
// Builds a resource file (layout in resource_format.hpp) from named objects
// and writes it in one piece. Failures leave a stream status: stPutError for
// an object that cannot be stored, stWriteError for a file that cannot be
// written. After a failed Put nothing is written, so a file never lacks an
// object that was meant to be in it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tv/resources/resource_format.hpp"
#include "tv/resources/stream_status.hpp"
#include "tv/resources/string_list.hpp"

namespace tv {

class TResourceWriter {
public:
    // Adds the list under name. Fails on a name that is empty, too long, not
    // printable ASCII or already used, and when the file would grow too big.
    bool Put(std::string_view name, const TStringList& list);

    // The bytes of the file holding every object put so far, in order.
    std::vector<std::uint8_t> Image() const;
    // Writes the file through a temporary beside it, so a failed write never
    // leaves a half-written file under the final name.
    bool WriteTo(const std::filesystem::path& path);

    int Status() const { return status_; }
    void Reset() { status_ = stOk; }

private:
    struct Object {
        std::string name;
        resource_format::ResourceType type{};
        std::vector<std::uint8_t> bytes;
    };

    bool PutObject(std::string_view name, resource_format::ResourceType type, std::vector<std::uint8_t> bytes);
    bool Fail(int status);

    std::vector<Object> objects_;
    std::uint64_t fileSize_ = resource_format::kHeaderSize;
    int status_ = stOk;
};

} // namespace tv
