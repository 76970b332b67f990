/*
 * Lays out the registers window as positioned text fields. FieldList compares each value at this
 * stop with the one before and marks the fields that differ. RegisterFields builds the layout in
 * rows: four rows of two register columns, then the segments from row 4, IP and FLAGS on row 6,
 * and the flag letters with their bits on rows 7 and 8. RegisterFieldsSize gives the interior this
 * layout needs.
 */
#include "debug/views/register_fields.hpp"
#include "util/number_text.hpp"

#include <array>
#include <span>

namespace kestrel {
namespace {

namespace reg = i386_register;

// A label and its index into the registers' `word` array.
struct Named {
    const char* name;
    unsigned number;
};

// The general registers as students learn them: the AX..DX column, then
// the index and pointer registers.
constexpr std::array<Named, 4> kLeftColumn{
    {{"AX", reg::kEax}, {"BX", reg::kEbx}, {"CX", reg::kEcx}, {"DX", reg::kEdx}}};
constexpr std::array<Named, 4> kRightColumn{
    {{"SI", reg::kEsi}, {"DI", reg::kEdi}, {"BP", reg::kEbp}, {"SP", reg::kEsp}}};
constexpr std::array<Named, 4> kSegments{{{"CS", reg::kCs}, {"DS", reg::kDs}, {"ES", reg::kEs}, {"SS", reg::kSs}}};
constexpr std::array<Named, 6> kWideSegments{
    {{"CS", reg::kCs}, {"DS", reg::kDs}, {"ES", reg::kEs}, {"SS", reg::kSs}, {"FS", reg::kFs}, {"GS", reg::kGs}}};

// A flag's letter and its bit in EFLAGS. The list runs from O at bit 11 down to C at bit 0 and
// leaves out bits 5, 3 and 1.
struct Flag {
    char letter;
    unsigned bit;
};
constexpr std::array<Flag, 9> kFlags{
    {{'O', 11}, {'D', 10}, {'I', 9}, {'T', 8}, {'S', 7}, {'Z', 6}, {'A', 4}, {'P', 2}, {'C', 0}}};

constexpr int kMargin = 1;
constexpr int kNarrowColumn = 9; // "AX 0000  "
constexpr int kWideColumn = 14;  // "EAX 00000000  "
constexpr int kSegmentRow = 4;
constexpr int kFlagsRow = 7;

class FieldList {
public:
    FieldList(const I386Registers& now, const I386Registers& before) : now_(now), before_(before) {}

    // Makes two fields: the name with a space, and the value one column after the name. Only the
    // digits shown are compared, so in narrow mode a change only in EAX's high half leaves AX
    // unhighlighted.
    void Register(int x, int y, const std::string& name, unsigned number, int digits) {
        const uint32_t mask = digits == 8 ? 0xFFFFFFFFu : 0xFFFFu;
        const uint32_t value = now_.word[number] & mask;
        fields_.push_back({{x, y}, name + " ", false});
        fields_.push_back({{x + static_cast<int>(name.size()) + 1, y},
                           HexDigits(value, digits),
                           value != (before_.word[number] & mask)});
    }

    // Each flag takes two columns, its letter above its bit. Both the letter and the bit are
    // highlighted when that bit flipped.
    void Flags(int y) {
        const uint32_t now = now_.word[reg::kEflags];
        const uint32_t before = before_.word[reg::kEflags];
        int x = kMargin;
        for (const Flag& flag : kFlags) {
            const bool set = (now >> flag.bit) & 1;
            const bool changed = set != (((before >> flag.bit) & 1) != 0);
            fields_.push_back({{x, y}, std::string(1, flag.letter), changed});
            fields_.push_back({{x, y + 1}, set ? "1" : "0", changed});
            x += 2;
        }
    }

    // The fields are moved out, so this is the last call on the list.
    std::vector<RegisterField> Take() { return std::move(fields_); }

private:
    const I386Registers& now_;
    const I386Registers& before_;
    std::vector<RegisterField> fields_;
};

} // namespace

std::vector<RegisterField> RegisterFields(const I386Registers& now, const I386Registers& before, bool wide) {
    FieldList fields(now, before);
    // The right column starts at x 10 when narrow and at x 15 when wide.
    const int column = wide ? kWideColumn : kNarrowColumn;
    const int digits = wide ? 8 : 4;
    const std::string prefix = wide ? "E" : "";
    for (int row = 0; row < 4; ++row) {
        const auto index = static_cast<size_t>(row);
        fields.Register(kMargin, row, prefix + kLeftColumn[index].name, kLeftColumn[index].number, digits);
        fields.Register(kMargin + column, row, prefix + kRightColumn[index].name, kRightColumn[index].number, digits);
    }
    // Segments stay 16-bit; wide mode adds FS and GS in a third column.
    const int perRow = wide ? 3 : 2;
    const auto segments = wide ? std::span<const Named>(kWideSegments) : std::span<const Named>(kSegments);
    for (size_t i = 0; i < segments.size(); ++i) {
        // The segments always use the narrow column width. Narrow: CS (1,4), DS (10,4), ES (1,5),
        // SS (10,5). Wide: CS, DS and ES on row 4 at x 1, 10 and 19, then SS, FS and GS on row 5.
        const int x = kMargin + kNarrowColumn * static_cast<int>(i % static_cast<size_t>(perRow));
        const int y = kSegmentRow + static_cast<int>(i / static_cast<size_t>(perRow));
        fields.Register(x, y, segments[i].name, segments[i].number, 4);
    }
    // IP and the FLAGS word stay at four digits in wide mode too, on the row just above the flags.
    fields.Register(kMargin, kFlagsRow - 1, "IP", reg::kEip, 4);
    fields.Register(kMargin + kNarrowColumn, kFlagsRow - 1, "FLAGS", reg::kEflags, 4);
    fields.Flags(kFlagsRow);
    return fields.Take();
}

// Narrow, the widest row is "FLAGS 0202" at column 9, which gives 19. Wide, it is "ESI 00000000"
// at column 14, which gives 26. The sizes are therefore 21 or 28 columns by 9 rows.
tv::TPoint RegisterFieldsSize(bool wide) {
    // The widest row and a margin on each side; the flags' two rows end it.
    const int widest = wide ? kWideColumn + 12 : kNarrowColumn + 10;
    return {kMargin + widest + kMargin, kFlagsRow + 2};
}

} // namespace kestrel
