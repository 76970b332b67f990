/*
 * Builds a resource file from any image, then asks for the string list of every key it lists and
 * for the HINTS key that the seed holds.
 */
#include <vector>

#include "fuzz_target.hpp"
#include "tv/resources/resource_file.hpp"
#include "tv/resources/resource_writer.hpp"
#include "tv/resources/string_list_maker.hpp"

namespace {

void FuzzResourceFile(std::span<const uint8_t> data) {
    auto file = tv::TResourceFile::FromImage(std::vector<uint8_t>(data.begin(), data.end()));
    for (size_t i = 0; i < file.Count(); ++i) (void)file.GetStringList(file.KeyAt(i));
    (void)file.GetStringList("HINTS");
}

// Two strings numbered 1000 and 3700 are stored under HINTS through the resource writer, so
// mutations start from a well-formed image.
std::string ValidImage() {
    tv::TStrListMaker maker;
    maker.Put(1000, "Open a file");
    maker.Put(3700, "Edit the source");
    tv::TResourceWriter writer;
    writer.Put("HINTS", maker.Make());
    const auto image = writer.Image();
    return std::string(image.begin(), image.end());
}

fuzz::Registration g_registration{"resource_file", FuzzResourceFile, {ValidImage()}};

} // namespace
