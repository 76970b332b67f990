#pragma once
// A string list as the bytes of a resource file object (layout in
// resource_format.hpp).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tv/resources/string_list.hpp"

namespace tv {

std::vector<std::uint8_t> EncodeStringList(const TStringList& list);
// The list, or nothing when the bytes are not exactly one well-formed list.
std::optional<TStringList> DecodeStringList(std::span<const std::uint8_t> bytes);

} // namespace tv
