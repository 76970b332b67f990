#pragma once
// Text fields of data records: the text followed by a NUL byte, in a field of
// fixed size (an input line of at most n characters has a field of n + 1).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tv {

// Writes the text, cut to the field's size less one, and fills the rest with
// NUL bytes.
void PutRecordText(std::span<std::byte> field, std::string_view text);
// The text up to the first NUL byte (or the whole field).
std::string GetRecordText(std::span<const std::byte> field);

} // namespace tv
