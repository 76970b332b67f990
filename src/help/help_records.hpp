#pragma once
// The records of a help file and the registry that loads them by type: a
// record is read by looking its 16-bit type up among the registered loaders,
// so a type nobody registered never loads.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "help/help_file_reader.hpp"
#include "help/help_record_reader.hpp"

namespace kestrel {

using HelpRecord = std::variant<THelpContextIndex, std::unique_ptr<THelpTopicText>>;

// Reads the record's body (the type is already read); nothing when the bytes
// do not make a record of that type.
using HelpRecordLoader = std::optional<HelpRecord> (*)(HelpRecordReader& reader);

// A later registration of the same type replaces the earlier one.
void RegisterHelpRecord(uint16_t type, HelpRecordLoader loader);

// The record at position; nothing when it lies outside the stream, its type
// is not registered, or its loader refuses it.
std::optional<HelpRecord> ReadHelpRecord(THelpStream& stream, int64_t position);

} // namespace kestrel
