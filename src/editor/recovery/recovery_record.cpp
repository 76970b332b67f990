/*
 * Encodes and decodes the byte layout of a recovery file. EncodeRecoveryRecord writes the header,
 * the three fields and a CRC over everything before it. DecodeRecoveryRecord checks magic, size,
 * version, lengths, exact total and CRC in that order before copying any field, so each refusal
 * names the first thing wrong.
 */
#include "editor/recovery/recovery_record.hpp"

#include <algorithm>

#include "tv/resources/crc32.hpp"

namespace kestrel {

namespace {

constexpr std::string_view kMagic = "KESTREL RECOVERY";
constexpr std::uint16_t kVersion = 1;
constexpr std::uint16_t kUnixLineEndsFlag = 1;

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Builds from the last byte down, so the byte at offset ends up lowest: bytes 01 02 read with
// count 2 give 0x0201.
std::uint64_t GetLittleEndian(std::string_view bytes, std::size_t offset, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t CrcOf(std::string_view bytes) {
    return tv::Crc32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// The cut is by bytes, so it may fall inside a multibyte character.
std::string_view Limited(std::string_view field, std::size_t limit) { return field.substr(0, limit); }

} // namespace

std::string EncodeRecoveryRecord(const RecoveryRecord& record) {
    const std::string_view path = Limited(record.originalPath, kMaxRecoveryPath);
    const std::string_view title = Limited(record.title, kMaxRecoveryTitle);
    const std::string_view text = Limited(record.text, kMaxRecoveryText);
    std::string out;
    out.reserve(kRecoveryHeaderSize + path.size() + title.size() + text.size() + kRecoveryTrailerSize);
    out.append(kMagic);
    PutLittleEndian(out, kVersion, 2);
    PutLittleEndian(out, record.unixLineEnds ? kUnixLineEndsFlag : 0, 2);
    PutLittleEndian(out, static_cast<std::uint64_t>(record.writtenAt), 8);
    PutLittleEndian(out, path.size(), 4);
    PutLittleEndian(out, title.size(), 4);
    PutLittleEndian(out, text.size(), 4);
    out.append(path);
    out.append(title);
    out.append(text);
    // The CRC covers the 40 header bytes and the three fields, everything appended so far.
    PutLittleEndian(out, CrcOf(out), 4);
    return out;
}

RecoveryReadResult DecodeRecoveryRecord(std::string_view bytes) {
    // Only as many bytes as are there are compared, so a file that stops partway through a
    // matching magic counts as Truncated, not as another kind of file.
    const std::size_t magicSeen = std::min(bytes.size(), kMagic.size());
    if (bytes.empty() || bytes.substr(0, magicSeen) != kMagic.substr(0, magicSeen))
        return {RecoveryReadStatus::NotRecoveryFile, {}};
    if (bytes.size() < kRecoveryHeaderSize) return {RecoveryReadStatus::Truncated, {}};
    if (GetLittleEndian(bytes, 16, 2) != kVersion) return {RecoveryReadStatus::UnknownVersion, {}};

    const std::uint64_t pathLength = GetLittleEndian(bytes, 28, 4);
    const std::uint64_t titleLength = GetLittleEndian(bytes, 32, 4);
    const std::uint64_t textLength = GetLittleEndian(bytes, 36, 4);
    // Each length is capped before the sum, so total cannot overflow and nothing is sized from an
    // unchecked value.
    if (pathLength > kMaxRecoveryPath || titleLength > kMaxRecoveryTitle || textLength > kMaxRecoveryText)
        return {RecoveryReadStatus::Corrupt, {}};
    // For a path of 5, a title of 3 and a text of 10 bytes: 40 + 5 + 3 + 10 + 4 = 62 bytes, with
    // the CRC read from offset 58.
    const std::size_t total = kRecoveryHeaderSize + pathLength + titleLength + textLength + kRecoveryTrailerSize;
    if (bytes.size() < total) return {RecoveryReadStatus::Truncated, {}};
    if (bytes.size() > total) return {RecoveryReadStatus::Corrupt, {}};
    const std::size_t crcOffset = total - kRecoveryTrailerSize;
    if (GetLittleEndian(bytes, crcOffset, 4) != CrcOf(bytes.substr(0, crcOffset)))
        return {RecoveryReadStatus::Corrupt, {}};

    RecoveryReadResult result{RecoveryReadStatus::Read, {}};
    RecoveryRecord& record = result.record;
    record.unixLineEnds = (GetLittleEndian(bytes, 18, 2) & kUnixLineEndsFlag) != 0;
    record.writtenAt = static_cast<std::int64_t>(GetLittleEndian(bytes, 20, 8));
    std::size_t offset = kRecoveryHeaderSize;
    record.originalPath = bytes.substr(offset, pathLength);
    offset += pathLength;
    record.title = bytes.substr(offset, titleLength);
    offset += titleLength;
    record.text = bytes.substr(offset, textLength);
    return result;
}

} // namespace kestrel
