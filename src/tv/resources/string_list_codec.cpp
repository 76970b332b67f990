/*
 * Converts a string list to and from its object bytes: a 32-bit entry count, then for each entry a
 * 16-bit key, a length byte and the text. A list holding key 5 with text "Hi" takes 4 + 2 + 1 + 2
 * = 9 bytes.
 */
#include "tv/resources/string_list_codec.hpp"

#include "tv/resources/little_endian_reader.hpp"
#include "tv/resources/little_endian_writer.hpp"
#include "tv/resources/string_list_maker.hpp"

namespace tv {

std::vector<std::uint8_t> EncodeStringList(const TStringList& list) {
    LittleEndianWriter out;
    out.WriteU32(static_cast<std::uint32_t>(list.Count()));
    for (const auto& entry : list.Entries()) {
        out.WriteU16(entry.key);
        out.WriteU8(static_cast<std::uint8_t>(entry.text.size()));
        out.WriteString(entry.text);
    }
    return std::move(out).Bytes();
}

std::optional<TStringList> DecodeStringList(std::span<const std::uint8_t> bytes) {
    LittleEndianReader in(bytes);
    const std::uint32_t count = in.ReadU32();
    // Each entry takes at least three bytes: a cheap bound before the loop.
    if (!in.Ok() || count > in.Remaining() / 3) return std::nullopt;

    TStrListMaker maker;
    std::optional<std::uint16_t> previousKey;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t key = in.ReadU16();
        const std::string text = in.ReadString(in.ReadU8());
        // Keys must strictly increase, which rejects both duplicates and disorder, so each
        // maker.Put adds its entry.
        if (!in.Ok() || (previousKey && key <= *previousKey)) return std::nullopt;
        maker.Put(key, text);
        previousKey = key;
    }
    // Bytes left over after the last entry make the whole object malformed.
    if (!in.AtEnd()) return std::nullopt;
    return maker.Make();
}

} // namespace tv
