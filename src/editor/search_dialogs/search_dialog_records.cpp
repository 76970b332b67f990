/*
 * Packs the Find and Replace requests into the flat byte records their dialogs' controls exchange,
 * and unpacks them again. RecordWriter appends fixed-width text fields and native-order 16-bit
 * words. RecordReader walks the same layout with a cursor. Each Decode must therefore read fields
 * in exactly the order its Encode wrote them.
 */
#include "editor/search_dialogs/search_dialog_records.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tv/controls/record_text.hpp"

namespace kestrel {
namespace {

// Every text field takes this full width whatever the text's length, so in a find record the
// options word starts at offset kMaxSearchText + 1.
constexpr std::size_t kTextField = kMaxSearchText + 1;

class RecordWriter {
public:
    void Text(std::string_view text) {
        const std::size_t at = bytes_.size();
        // Growing the vector by a whole field first gives PutRecordText zero-filled bytes to write
        // into, since resize value-initialises new std::byte elements.
        bytes_.resize(at + kTextField);
        tv::PutRecordText(std::span(bytes_).subspan(at, kTextField), text);
    }
    void Word(uint16_t value) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + sizeof value);
        // A plain byte copy keeps the machine's byte order, the same order Word in the reader
        // copies back.
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    std::vector<std::byte> Take() { return std::move(bytes_); }

private:
    std::vector<std::byte> bytes_;
};

// Reads the fields in turn; a record too short for a field gives an empty
// text or a zero word.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::byte> data) : data_(data) {}
    std::string Text() { return tv::GetRecordText(next(kTextField)); }
    uint16_t Word() {
        uint16_t value = 0;
        const auto field = next(sizeof value);
        if (field.size() == sizeof value) std::memcpy(&value, field.data(), sizeof value);
        return value;
    }

private:
    // at_ keeps advancing past the end so every later field also comes back short, while at is
    // clamped so subspan never starts beyond the data. Example: with 3 bytes, a first Word gets
    // bytes 0 and 1; a second Word starts at 2, gets only 1 byte and so stays 0.
    std::span<const std::byte> next(std::size_t size) {
        const std::size_t at = std::min(at_, data_.size());
        at_ += size;
        return data_.subspan(at, std::min(size, data_.size() - at));
    }
    std::span<const std::byte> data_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<std::byte> EncodeFindRecord(const TFindDialogRec& rec) {
    RecordWriter w;
    w.Text(rec.Find);
    w.Word(rec.Options);
    return w.Take();
}

TFindDialogRec DecodeFindRecord(std::span<const std::byte> data) {
    RecordReader r(data);
    TFindDialogRec rec;
    rec.Find = r.Text();
    rec.Options = r.Word();
    return rec;
}

std::vector<std::byte> EncodeReplaceRecord(const TReplaceDialogRec& rec) {
    RecordWriter w;
    w.Text(rec.Find);
    w.Text(rec.Replace);
    w.Word(rec.Options);
    return w.Take();
}

TReplaceDialogRec DecodeReplaceRecord(std::span<const std::byte> data) {
    RecordReader r(data);
    TReplaceDialogRec rec;
    rec.Find = r.Text();
    rec.Replace = r.Text();
    rec.Options = r.Word();
    return rec;
}

} // namespace kestrel
