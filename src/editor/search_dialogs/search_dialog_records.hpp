#pragma once
// The Find and Replace requests' records as the dialogs' controls exchange
// them, field after field in insertion order: a text field of
// kMaxSearchText + 1 bytes for each input line, then the check boxes'
// 16-bit options word. Bits without a check box travel through unchanged.

#include <cstddef>
#include <span>
#include <vector>

#include "editor/editor_dialog_codes.hpp"

namespace kestrel {

std::vector<std::byte> EncodeFindRecord(const TFindDialogRec& rec);
TFindDialogRec DecodeFindRecord(std::span<const std::byte> data);

std::vector<std::byte> EncodeReplaceRecord(const TReplaceDialogRec& rec);
TReplaceDialogRec DecodeReplaceRecord(std::span<const std::byte> data);

} // namespace kestrel
