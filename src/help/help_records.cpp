/*
 * Keeps a table from record type to loader; ReadHelpRecord reads a record's two-byte type at a
 * position and hands the reader to that type's loader.
 */
#include "help/help_records.hpp"

#include <map>

namespace kestrel {
namespace {

std::map<uint16_t, HelpRecordLoader>& Loaders() {
    static std::map<uint16_t, HelpRecordLoader> loaders;
    return loaders;
}

} // namespace

void RegisterHelpRecord(uint16_t type, HelpRecordLoader loader) { Loaders()[type] = loader; }

std::optional<HelpRecord> ReadHelpRecord(THelpStream& stream, int64_t position) {
    if (position < 0) return std::nullopt;
    HelpRecordReader reader(stream, static_cast<uint64_t>(position));
    const uint16_t type = reader.ReadU16();
    if (!reader.Ok()) return std::nullopt;
    const auto found = Loaders().find(type);
    // An unregistered type or a null loader gives no record, as a negative position does.
    if (found == Loaders().end() || found->second == nullptr) return std::nullopt;
    return found->second(reader);
}

} // namespace kestrel
